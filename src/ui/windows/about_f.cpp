/*
 * Builds the fixed-size modal about dialog: a raised panel with the program picture, its name, a
 * version label and a link-styled label with the web page address, plus an OK button that accepts.
 * Each show applies the translation, fills in the version and centres the window on its screen.
 * The address label reacts to clicks through the dialog's event filter, which turns a left-button
 * release into Label1Click and so OpenWebPage.
 */
#include "ui/windows/about_f.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "ui/app/artwork.h"
#include "ui/app/fonts.h"
#include "engine/base/global.h"
#include "ui/app/help_popup.h"
#include "ui/app/qt_text.h"
#include "engine/base/version.h"
#include "ui/windows/web_page.h"

namespace pexo::ui {
namespace {

// Places a label at a fixed position sized to its text, owned by the parent.
QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(x, y);
  label->adjustSize();
  return label;
}

}  // namespace

TForm_about::TForm_about(std::function<void(QWidget*)> translate, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), translate_(std::move(translate)) {
  setObjectName(QStringLiteral("Form_about"));
  setWindowTitle(QStringLiteral("O programe ...~8"));
  setFixedSize(585, 304);
  setModal(true);
  setFont(PixelFont(11));

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  panel->setGeometry(8, 8, 289, 193);

  auto* icon = new QLabel(panel);
  icon->setObjectName(QStringLiteral("ProgramIcon"));
  icon->setGeometry(8, 8, 128, 128);
  icon->setScaledContents(true);
  icon->setPixmap(ProgramIconPicture());

  QLabel* product = PlaceLabel(panel, "ProductName", QStringLiteral("PEXO - OXEP"), 152, 16);
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(13);
  arial.setBold(true);
  product->setFont(arial);
  // Sized again because the first size was measured with the old font.
  product->adjustSize();
  PlaceLabel(panel, "Label2", QStringLiteral("Ciselny hlavolam~82"), 152, 40)->setFixedWidth(130);
  PlaceLabel(panel, "Label8", QStringLiteral("Verzia:~13"), 152, 86)->setFixedWidth(130);
  Version = PlaceLabel(panel, "Version", QString(), 152, 100);
  Version->setFixedWidth(130);

  Label1 = PlaceLabel(panel, "Label1", ToQString(std::string(constants::WebPageAddress)), 8, 169);
  Label1->setCursor(Qt::PointingHandCursor);
  Label1->setStyleSheet(QStringLiteral("color: #0b4fa8; text-decoration: underline;"));
  // QLabel has no click signal, so the dialog filters the label's mouse events.
  Label1->installEventFilter(this);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setGeometry(504, 276, 75, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // Topic 6 is passed explicitly, the same as the signal's default.
  connect(AddHelpPopup(this), &QAction::triggered, this, [this] { emit helpRequested(6); });
}

void TForm_about::showEvent(QShowEvent* event) {
  if (translate_) translate_(this);
  Version->setText(ToQString(VersionText(ProgramFileVersion())));
  // Resized to the version text set just above.
  Version->adjustSize();
  // Centred on the screen.
  if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

bool TForm_about::eventFilter(QObject* watched, QEvent* event) {
  // Only a left-button release opens the page and is consumed; other mouse events pass on.
  if (watched == Label1 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Label1Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TForm_about::Label1Click() { OpenWebPage(); }

}  // namespace pexo::ui
