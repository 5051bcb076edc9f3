#include "ui/language/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "engine/language/language.h"

namespace pexo::ui {
namespace {

// Qt's translations of one language. Some languages (Slovak among them) still
// carry the standard buttons (Yes, No, Cancel) under the dialog button box,
// where older Qt looked for them; they are taken from there when the newer
// place has none.
class QtTextTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
    QString text = QTranslator::translate(context, source, disambiguation, n);
    if (text.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
      text = QTranslator::translate("QDialogButtonBox", source, disambiguation, n);
    return text;
  }
};

}  // namespace

bool UseQtTranslations(int languageIndex) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  // One translator for the run, a child of the application.
  static const QString kName = QStringLiteral("QtTranslations");
  auto* translator = app->findChild<QTranslator*>(kName, Qt::FindDirectChildrenOnly);
  if (translator) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  const std::string_view iso = LanguageIsoCode(languageIndex);
  if (iso.empty()) return false;
  translator = new QtTextTranslator(app);
  translator->setObjectName(kName);
  const QString name = QStringLiteral("qtbase_") + QString::fromLatin1(iso.data(), static_cast<qsizetype>(iso.size()));
  if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace pexo::ui
