#include <QApplication>

#include "QtDialogs.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    kestrane::ui::QtDialogs dialogs;
    kestrane::ui::TForm1 Form1(dialogs);
    Form1.show();
    return application.exec();
}
