#include "tests/support/TestSupport.h"

#include "app/MainWindow.h"
#include "widgets/FormStyle.h"

std::unique_ptr<Progress> ScriptedDialogs::progress(const QString &label, bool cancellable)
{
    progressLabels << label;
    class Scripted : public Progress {
    public:
        Scripted(ScriptedDialogs &dialogs, bool cancellable) : m_dialogs(dialogs), m_cancellable(cancellable) {}
        bool advance(qint64 done, qint64 total) override
        {
            m_dialogs.progressSteps << qMakePair(done, total);
            return !m_cancellable || m_dialogs.cancelAfter < 0 ||
                   m_dialogs.progressSteps.size() <= m_dialogs.cancelAfter;
        }

    private:
        ScriptedDialogs &m_dialogs;
        bool m_cancellable;
    };
    return std::make_unique<Scripted>(*this, cancellable);
}

Fixture::Fixture()
{
    applyApplicationLook();
    static const bool languageApplied = (applyApplicationLanguage(), true);
    Q_UNUSED(languageApplied);
}

Fixture::~Fixture() = default;

MainWindow &Fixture::openWindow()
{
    m_window = std::make_unique<MainWindow>(folder(), clock, &dialogs);
    return *m_window;
}
