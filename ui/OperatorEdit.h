#pragma once

#include <functional>
#include <utility>

#include <QLineEdit>

namespace kestrane::ui {

// A one-line edit box that hands every typed character (a key press that
// carries text) to a handler before the box sees it. The handler decides
// what enters the box and calls EnterKey for it. Text that arrives any
// other way, pasting from the context menu for one, bypasses the handler.
class OperatorEdit : public QLineEdit {
    Q_OBJECT

public:
    using KeyPressHandler = std::function<void(QKeyEvent& typed)>;

    explicit OperatorEdit(QWidget* parent) : QLineEdit(parent) {}

    void SetKeyPressHandler(KeyPressHandler handler) { keyPress_ = std::move(handler); }
    // Lets the box act on a key as it normally would.
    void EnterKey(QKeyEvent& key) { QLineEdit::keyPressEvent(&key); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    KeyPressHandler keyPress_;
};

}  // namespace kestrane::ui
