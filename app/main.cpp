#include "app/MainWindow.h"
#include "app/TerminationSignals.h"
#include "core/AppError.h"
#include "core/Clock.h"
#include "db/RecordPlace.h"
#include "widgets/FormStyle.h"

#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    applyApplicationLook();
    applyApplicationLanguage();
    TerminationSignals terminationSignals;

    SystemClock clock;
    const RecordPlace::Place place = RecordPlace::find(
        QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    try {
        RecordPlace::prepare(place, clock.now());
    } catch (const AppError &e) {
        // The record stays as it was; the window says so itself when it cannot open it.
        QMessageBox::warning(nullptr, QStringLiteral("Tessaly"),
                             QStringLiteral("インストールされた問題集から学習記録を用意できませんでした。\n%1").arg(e.message()));
    }
    MainWindow window(place.folder, clock);
    window.setPlaceMode(place.mode);
    window.placeOnScreen();
    window.show();
    return app.exec();
}
