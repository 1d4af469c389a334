#include "AppTestSupport.h"

#include "forms/CGenFunctionForm.h"
#include "run/RunPointMemory.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <cstdint>
#include <memory>

CWorkingFolder::CWorkingFolder() : m_previous(QDir::currentPath())
{
    QFile::link(QStringLiteral(KORVALIS_SOURCE_DIR "/Tabulated"), m_folder.filePath("Tabulated"));
    QDir::setCurrent(m_folder.path());
}

CWorkingFolder::~CWorkingFolder() { QDir::setCurrent(m_previous); }

std::string CWorkingFolder::WriteExample(const char* example, const char* name, int electrons) const
{
    QFile in(QStringLiteral(KORVALIS_SOURCE_DIR "/examples/") + QLatin1String(example));
    in.open(QIODevice::ReadOnly);
    QString text = QString::fromLatin1(in.readAll());
    text.replace(QRegularExpression(QStringLiteral("NbElectron=\\d+")),
                 QStringLiteral("NbElectron=%1").arg(electrons));
    text.replace(QRegularExpression(QStringLiteral("SaveFile=\\d+")), QStringLiteral("SaveFile=0"));
    const QString path = m_folder.filePath(QLatin1String(name));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(text.toLatin1());
    return path.toStdString();
}

CRecordingMessageBox::CRecordingMessageBox() : m_previous(GenFunctionForm().SetMessageBox(this)) {}

CRecordingMessageBox::~CRecordingMessageBox() { GenFunctionForm().SetMessageBox(m_previous); }

void CRecordingMessageBox::Show(const QString& text, const QString& caption, Icon icon)
{
    texts << text;
    captions << caption;
    icons << icon;
}

bool CRecordingMessageBox::Ask(const QString& text, const QString& caption, const QString& goOn)
{
    Show(text, caption, Icon::Exclamation);
    questions << text + " [" + goOn + "/Cancel]";
    return answer;
}

SStartedWindow::SStartedWindow()
{
    QString message;
    started = window.FormCreate(&message);
    window.show();
}

void LoadCopper(TFMain& window, int electrons)
{
    CSimulationSession& session = window.Session();
    session.ReadConfiguration(KORVALIS_SOURCE_DIR "/examples/cu_20keV.kvc", 0);
    session.Options().m_simulation[0].NbElectron = electrons;
    session.Options().m_resultGeneral[0].SaveFile = false;
}

void LoadCopperStoppedForMemory(TFMain& window, int electrons)
{
    LoadCopper(window, electrons);
    SOptionSimulation& s = window.Session().Options().m_simulation[0];
    s.MultiEnergy = true;
    s.EndEnergy = 22000.0;
    s.NbStepEnergy = 3;
    const double peak = CRunPointMemory(window.Session().Options(), 0).Estimate(s.IncidentEnergy).m_peak;
    auto reads = std::make_shared<int>(0);
    window.Session().SetMemoryLimit([peak, reads] {
        return SMemoryLimit{++*reads == 1 ? static_cast<std::uint64_t>(2.0 * peak) : 1u, "the test's limit"};
    });
}

bool WaitForRunEnd(TFMain& window, int milliseconds)
{
    if (!window.Session().IsRunning())
        return true;
    QSignalSpy ended(&window, &TFMain::SimulationEnded);
    return ended.wait(milliseconds);
}
