#include "app/MainWindow.h"
#include "app/TerminationSignals.h"
#include "core/Clock.h"
#include "widgets/FormStyle.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    applyApplicationLook();
    applyApplicationLanguage();
    TerminationSignals terminationSignals;

    SystemClock clock;
    MainWindow window(QCoreApplication::applicationDirPath(), clock);
    window.placeOnScreen();
    window.show();
    return app.exec();
}
