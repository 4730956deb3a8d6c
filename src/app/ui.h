// What the program needs from its surroundings: messages, questions, the
// hourglass, key state and progress text. The window implements it with Qt,
// the command line with stderr, the tests with a recorder. Only the app
// layer and above use it: the engine returns its errors and notices.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/status.h"
#include "inputs/master_data.h"

namespace vaultra {

struct KeyState {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
};

class Ui {
 public:
  virtual ~Ui() = default;
  // Texts are cp932.
  virtual void Tell(MsgKind kind, const std::string& text) = 0;
  // An OK / Cancel question; true for OK.
  virtual bool Ask(const std::string& text) = 0;
  // An input box; empty when cancelled.
  virtual std::optional<std::string> InputText(const std::string& title, const std::string& prompt,
                                               const std::string& initial) = 0;
  virtual void Hourglass(bool /*on*/) {}
  virtual void Progress(const std::string& /*text*/) {}
  virtual KeyState Keys() const { return {}; }
};

// Tells every notice, in order.
void TellNotices(Ui& ui, const Notices& notices);

// LoadMasterData under the hourglass, its notices told through ui.
MasterData LoadMasterData(std::string_view folder, Ui& ui);

// Messages to stderr in UTF-8; questions answered with a fixed reply.
class StderrUi : public Ui {
 public:
  explicit StderrUi(bool answer = true) : answer_(answer) {}
  void Tell(MsgKind kind, const std::string& text) override;
  bool Ask(const std::string& text) override;
  std::optional<std::string> InputText(const std::string&, const std::string&,
                                       const std::string&) override {
    return std::nullopt;
  }
  KeyState keys;
  KeyState Keys() const override { return keys; }
  // How many errors were told so far.
  int ErrorCount() const { return errors_; }

 private:
  bool answer_;
  int errors_ = 0;
};

// Records every message and question; answers from a script.
class RecordingUi : public Ui {
 public:
  struct Message {
    MsgKind kind;
    std::string text;
  };
  void Tell(MsgKind kind, const std::string& text) override { messages.push_back({kind, text}); }
  bool Ask(const std::string& text) override {
    questions.push_back(text);
    return answer;
  }
  std::optional<std::string> InputText(const std::string&, const std::string& prompt,
                                       const std::string&) override {
    questions.push_back(prompt);
    return input;
  }
  KeyState Keys() const override { return keys; }

  std::vector<Message> messages;
  std::vector<std::string> questions;
  bool answer = true;
  std::optional<std::string> input;
  KeyState keys;
};

}  // namespace vaultra
