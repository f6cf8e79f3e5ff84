#include "OperatorEdit.h"

#include <QKeyEvent>

namespace kestrane::ui {

void OperatorEdit::keyPressEvent(QKeyEvent* event) {
    // Keys without text (arrows, Home, Delete on some platforms) move or
    // edit without typing a character.
    if (!keyPress_ || event->text().isEmpty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    keyPress_(*event);
}

}  // namespace kestrane::ui
