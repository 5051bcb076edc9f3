/*
 * Shows help pages in a Qt window: PageBrowser serves each "help:" link from the HelpLibraryPages
 * that HelpWindow owns, and HelpWindow wraps it with Back, Forward and Contents actions. ShowTopic
 * is the one way in; it sets the browser's source, and the browser then asks loadResource for the
 * rendered page of that topic. The browser keeps only a reference to the pages, so it must not
 * outlive the window, which owns both the pages and, as Qt parent, the browser.
 */
#include "help_window.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include "engine/base/text_codec.h"
#include "ui/app/qt_text.h"

namespace pexo::help {
namespace {

// A rectangle from the settings may be damaged or belong to a screen that is
// gone: keep a usable size and a corner on a screen.
QRect UsableRectangle(QRect wanted) {
  // Clamping keeps a damaged saved size usable: a saved width of 100 becomes 300, and a width of
  // 9000 becomes 4000.
  wanted.setWidth(std::clamp(wanted.width(), 300, 4000));
  wanted.setHeight(std::clamp(wanted.height(), 200, 3000));
  // The point 20 pixels inside the corner must lie on some screen; otherwise the window moves to
  // 30 pixels inside the primary screen's free area, or into a fixed 800 by 600 area when there is
  // no screen at all.
  if (!QGuiApplication::screenAt(wanted.topLeft() + QPoint(20, 20))) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    wanted.moveTopLeft(area.topLeft() + QPoint(30, 30));
  }
  return wanted;
}

}  // namespace

PageBrowser::PageBrowser(const HelpLibraryPages& pages, QWidget* parent) : QTextBrowser(parent), pages_(pages) {
  setObjectName(QStringLiteral("Browser"));
  // Web addresses go to the desktop's browser; "help:" links stay here (with
  // external links open, Qt would hand those to the desktop as well).
  setOpenExternalLinks(false);
  // With external links turned off, every clicked link reaches this handler; only http and https
  // go to the desktop, and anything else is left to the browser's own navigation through
  // doSetSource.
  connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
      QDesktopServices::openUrl(url);
  });
}

QVariant PageBrowser::loadResource(int type, const QUrl& name) {
  // Only HTML requests that parse as a help topic with a page are rendered here; images and any
  // other link fall through to the base class.
  if (type == QTextDocument::HtmlResource)
    if (const auto topic = HelpLinkTopic(ui::ToStdString(name.toString())))
      if (const HelpPage* page = pages_.Find(*topic)) return ui::ToQString(RenderHelpPage(*page));
  return QTextBrowser::loadResource(type, name);
}

void PageBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  const auto topic = HelpLinkTopic(ui::ToStdString(name.toString()));
  // Returning before the base call leaves the current page and the Back and Forward history
  // unchanged, so a link to a topic with no page does nothing.
  if (!topic || !pages_.Find(*topic)) return;
  QTextBrowser::doSetSource(name, type);
}

HelpWindow::HelpWindow(std::unique_ptr<HelpLibraryPages> pages, QRect rectangle)
    : QWidget(nullptr, Qt::Window), pages_(std::move(pages)) {
  setObjectName(QStringLiteral("Form_help"));
  // Closing help must not end the game's application, which runs this window inside its own event
  // loop.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(ui::ToQString(pages_->Word("title")) + QStringLiteral(" - PEXO - OXEP"));

  auto* tools = new QToolBar(this);
  tools->setObjectName(QStringLiteral("ToolBar1"));
  tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Browser = new PageBrowser(*pages_, this);
  Browser->setAccessibleName(ui::ToQString(pages_->Word("title")));
  QAction* back = tools->addAction(style()->standardIcon(QStyle::SP_ArrowBack), ui::ToQString(pages_->Word("back")));
  back->setObjectName(QStringLiteral("Back"));
  back->setShortcut(QKeySequence::Back);
  QAction* forward =
      tools->addAction(style()->standardIcon(QStyle::SP_ArrowForward), ui::ToQString(pages_->Word("forward")));
  forward->setObjectName(QStringLiteral("Forward"));
  forward->setShortcut(QKeySequence::Forward);
  QAction* contents =
      tools->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), ui::ToQString(pages_->Word("contents")));
  contents->setObjectName(QStringLiteral("Contents"));
  // Both start disabled and are switched on and off only by the browser's backwardAvailable and
  // forwardAvailable signals connected below.
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(back, &QAction::triggered, Browser, &QTextBrowser::backward);
  connect(forward, &QAction::triggered, Browser, &QTextBrowser::forward);
  connect(contents, &QAction::triggered, this, [this] { ShowTopic(kWindowHelpTopics.front()); });
  connect(Browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(Browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tools);
  layout->addWidget(Browser);

  const QRect usable = UsableRectangle(rectangle);
  resize(usable.size());
  move(usable.topLeft());
}

bool HelpWindow::ShowTopic(int topic) {
  // Checked first so that an unknown topic neither changes the page nor brings the window up.
  if (!pages_->Find(topic)) return false;
  Browser->setSource(QUrl(ui::ToQString(HelpLink(topic))));
  // The transient parent is set before show, so that the window comes up already owned by whatever
  // modal window is open.
  FollowModalWindow();
  // show alone does not restore a minimized window, hence showNormal first.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  return true;
}

void HelpWindow::FollowModalWindow() {
  const QWidget* modal = QApplication::activeModalWidget();
  // create makes sure the native window exists, because windowHandle gives null before it does.
  create();
  windowHandle()->setTransientParent(modal ? modal->windowHandle() : nullptr);
}

QRect HelpWindow::Rectangle() const { return QRect(pos(), size()); }

}  // namespace pexo::help
