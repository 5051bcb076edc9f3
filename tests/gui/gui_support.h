// Fixtures shared by the window tests of the main window and of the whole
// program: a small game type and the answering of modal dialogs.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/formats/definition_container.h"
#include "engine/gametypes/game_definition.h"
#include "engine/gametypes/gametype_editing.h"

namespace pexo::test {

// A game type with row sums on the left, a wall along the top and two levels
// (medium reveals 7 cells, very hard 5).
inline void WriteRowSumType(const std::filesystem::path& file) {
  GameDefinition def;
  def.name = "Riadky";
  def.gameTypeId = 4242;
  def.randomReveal = true;
  def.maxDigit = 5;
  def.difficulties = "27;45";
  for (int k = 0; k < 5; ++k) {
    def.sideVisible[0][static_cast<std::size_t>(k)] = true;
    std::string formula;
    for (int c = 1; c <= 5; ++c) formula += (c > 1 ? "+" : "") + std::to_string(10 * (k + 1) + c);
    def.sideHint[0][static_cast<std::size_t>(k)] = formula;
  }
  for (auto& wall : def.hWall[0]) wall = true;
  WriteDefinitionFile(file, def.ToRecord());
}

// A game type with one cage, 11+12, left of row 1, and a fixed pattern that
// reveals cell 55 only: a full board of another Latin square keeping 55
// adds up to 15 in every row and column whatever the cage shows.
inline void WriteCageType(const std::filesystem::path& file) {
  GameDefinition def;
  def.name = "Klietka";
  def.gameTypeId = 4343;
  def.randomReveal = false;
  def.revealPattern[24] = true;
  def.maxDigit = 5;
  def.difficulties = "21";
  def.sideVisible[0][0] = true;
  def.sideHint[0][0] = "11+12";
  WriteDefinitionFile(file, def.ToRecord());
}

// A game type as the editor draws them: cages 11+12 (summed left of row 1)
// and 54+55 (right of row 5), random reveal at levels 1 to 3.
inline void WriteDesignedType(const std::filesystem::path& file, const std::string& name, std::int64_t id) {
  GameTypeDesign d = EmptyDesign();
  d.name = name;
  d.id = id;
  for (int cell : {11, 12}) PutCellInCage(d, cell, 'A');
  for (int cell : {54, 55}) PutCellInCage(d, cell, 'B');
  SetLabelCage(d, static_cast<int>(Side::Left), 0, 'A');
  SetLabelCage(d, static_cast<int>(Side::Right), 4, 'B');
  WriteDefinitionFile(file, DefinitionOfDesign(d).ToRecord());
}

// How to answer one modal dialog.
struct DialogAnswer {
  // A file dialog selects this file (a null text cancels it); the name
  // prompt takes this name (a null text keeps the proposed one).
  QString text;
  // The button a message box is answered with.
  QMessageBox::StandardButton button = QMessageBox::Ok;
};

// What a message box showed.
struct ShownMessage {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers the next modal dialogs in turn, each once it is up, and notes what
// every message box among them showed in `shown`. Gives up after 10 seconds.
inline void AnswerDialogs(std::vector<DialogAnswer> answers, std::vector<ShownMessage>* shown = nullptr) {
  struct State {
    std::vector<DialogAnswer> answers;
    std::size_t next = 0;
    QPointer<QWidget> last;
    int polls = 0;
  };
  auto state = std::make_shared<State>();
  state->answers = std::move(answers);
  auto* poll = new QTimer(qApp);
  poll->setObjectName(QStringLiteral("DialogAnswers"));
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, state, shown] {
    if (state->next >= state->answers.size() || ++state->polls > 2000) {
      poll->deleteLater();
      poll->stop();
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == state->last || !modal->isVisible()) return;
    state->last = modal;
    const DialogAnswer& answer = state->answers[state->next++];
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      if (answer.text.isNull()) {
        files->reject();
      } else {
        files->selectFile(answer.text);
        QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
      }
    } else if (auto* prompt = qobject_cast<QInputDialog*>(modal)) {
      if (!answer.text.isNull()) prompt->setTextValue(answer.text);
      prompt->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (shown) shown->push_back({box->windowTitle(), box->text(), box->icon()});
      if (QAbstractButton* button = box->button(answer.button))
        button->click();
      else
        box->accept();
    }
  });
  poll->start();
}

// Drops the answers still waiting for their dialogs, so that a test whose
// dialog never came up leaves nothing to answer the next test's dialogs.
inline void StopAnsweringDialogs() {
  for (QTimer* poll : qApp->findChildren<QTimer*>(QStringLiteral("DialogAnswers"), Qt::FindDirectChildrenOnly)) {
    poll->stop();
    delete poll;
  }
}

// Answers the next modal dialog: a file dialog or the name prompt with
// `text`, a message box with OK.
inline void AnswerNextDialog(const QString& text = QString()) { AnswerDialogs({{text}}); }

}  // namespace pexo::test
