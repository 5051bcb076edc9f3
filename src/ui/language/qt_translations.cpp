#include "language/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "language/language.h"

namespace pexo::ui {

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
  translator = new QTranslator(app);
  translator->setObjectName(kName);
  const QString name = QStringLiteral("qtbase_") + QString::fromLatin1(iso.data(), static_cast<qsizetype>(iso.size()));
  if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace pexo::ui
