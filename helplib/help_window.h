// The help window: the pages of one language in a browser with Back,
// Forward and Contents; topic links move between pages.
#pragma once

#include <QTextBrowser>
#include <QWidget>
#include <memory>

#include "engine/help/help_pages.h"

class QAction;

namespace pexo::help {

// The page browser: reads "help:<topic>" from the help files instead of
// from disk, and stays on the current page when a topic does not exist.
class PageBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  PageBrowser(const HelpLibraryPages& pages, QWidget* parent);
  QVariant loadResource(int type, const QUrl& name) override;

 protected:
  void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

 private:
  const HelpLibraryPages& pages_;
};

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  HelpWindow(std::unique_ptr<HelpLibraryPages> pages, QRect rectangle);
  // Shows the page of `topic`; false (and nothing shown) when no help file
  // has it.
  bool ShowTopic(int topic);
  // The window's place and size: the frame's top-left corner and the client
  // size, the same rectangle the constructor takes.
  QRect Rectangle() const;

 private:
  // A modal window (the settings, the about window, a message) blocks every
  // window that is not its own: such a window takes no clicks or keys, and Qt
  // hands its activation back to the modal one, which then comes up in front
  // of it. Help asked for while a modal window is up becomes that window's
  // own (its transient child) for the time, so it comes up in front and is
  // usable at once; asked for with no modal window up, it belongs to none.
  void FollowModalWindow();

  std::unique_ptr<HelpLibraryPages> pages_;
  PageBrowser* Browser = nullptr;
};

}  // namespace pexo::help
