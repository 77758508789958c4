#include "app/MainWindow.h"
#include "app/TerminationSignals.h"
#include "core/Clock.h"
#include "widgets/FormStyle.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    applyApplicationLook();
    TerminationSignals terminationSignals;

    SystemClock clock;
    MainWindow window(QCoreApplication::applicationDirPath(), clock);
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
