#include "MessageShots.h"

#include "AppTestSupport.h"
#include "MainWindowControls.h"
#include "SpecimenFixtures.h"
#include "app/TFMain.h"
#include "dialogs/TFOptionElement.h"
#include "forms/CGenFunctionForm.h"
#include "forms/CListQuestionBox.h"
#include "support/HandEditedConfigurations.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <fstream>
#include <memory>

namespace {

// Shows each message as the program's box does, without waiting for an
// answer, so that it stays on the screen for its picture; a question is
// answered Cancel. Installed while it lives.
class CShownMessageBox : public CMessageBox
{
public:
    explicit CShownMessageBox(QWidget* parent) : m_parent(parent), m_previous(GenFunctionForm().SetMessageBox(this))
    {
    }
    ~CShownMessageBox() override
    {
        GenFunctionForm().SetMessageBox(m_previous);
        delete m_box;
        delete m_list;
    }

    void Show(const QString& text, const QString& caption, Icon icon) override
    {
        Open(text, caption, icon == Icon::Error ? QMessageBox::Critical : QMessageBox::Warning)
            ->setStandardButtons(QMessageBox::Ok);
    }
    bool Ask(const QString& text, const QString& caption, const QString& goOn) override
    {
        QMessageBox* box = Open(text, caption, QMessageBox::Warning);
        box->setDefaultButton(box->addButton(goOn, QMessageBox::AcceptRole));
        box->addButton(QMessageBox::Cancel);
        return false;
    }
    // The program's own box, left open.
    bool AskAfterList(const QStringList& points, const QString& question, const QString& caption,
                      const QString& goOn) override
    {
        delete m_box;
        delete m_list;
        m_list = new CListQuestionBox(m_parent, points, question, caption, goOn);
        m_list->setWindowModality(Qt::NonModal);
        QMetaObject::invokeMethod(m_list, &QWidget::show, Qt::QueuedConnection);
        return false;
    }
    // The box last shown, once it is on the screen.
    QWidget* Shown() const { return m_list != nullptr ? static_cast<QWidget*>(m_list) : m_box.data(); }

private:
    QMessageBox* Open(const QString& text, const QString& caption, QMessageBox::Icon icon)
    {
        delete m_box;
        delete m_list;
        m_box = new QMessageBox(m_parent);
        m_box->setWindowTitle(caption);
        m_box->setText(text);
        m_box->setIcon(icon);
        m_box->setWindowModality(Qt::NonModal);
        QMetaObject::invokeMethod(m_box, &QWidget::show, Qt::QueuedConnection);
        return m_box;
    }

    QWidget* m_parent;
    CMessageBox* m_previous;
    QPointer<QMessageBox> m_box;
    QPointer<CListQuestionBox> m_list;
};

}  // namespace

// Iron 0.5 and nickel 0.4 by weight: Ok says what they add up to.
SShotScene ElementRefusing(CShotContext& shot)
{
    auto specimen = std::make_shared<COptionSpecimenHandle>();
    specimen->ResetToDefault();
    SetRegionElements(*specimen, 0, {MakeElement(26, 0.5), MakeElement(28, 0.4)});
    auto* dialog = new TFOptionElement(*specimen, 0, 2, false, &shot.Main());
    dialog->show();
    CShotContext::Settle(150);
    auto messages = std::make_shared<CShownMessageBox>(dialog);
    dialog->findChild<QPushButton*>("bttnOk")->click();
    CShotContext::Settle(300);
    return {dialog, [dialog, messages, specimen]() mutable {
                messages.reset();
                delete dialog;
            }};
}

// Copper whose weight fraction was set to 0.8 by hand, and Run.
SShotScene WarningBeforeRun(CShotContext& shot)
{
    SOption& options = shot.Main().Session().Options();
    const SOption before = options;
    LoadCopper(shot.Main(), 1000);
    options.m_specimen[0].Region[0].Element[0].WeightFraction = 0.8;
    auto messages = std::make_shared<CShownMessageBox>(&shot.Main());
    Command(shot.Main(), "mmSimulationRun")->trigger();
    CShotContext::Settle(300);
    return {&shot.Main(), [&options, before, messages]() mutable {
                messages.reset();
                options = before;
            }};
}

namespace {

// Twenty hand-edited iron-nickel files in the folders "a" and "b" of the
// working folder, ten names in each, by their absolute paths as the Batch
// dialog gives them. Alike, they share their warnings; otherwise each has a
// weight fraction and a series of its own.
std::vector<std::string> TwentyFiles(CShotContext& shot, bool alike)
{
    std::vector<std::string> paths;
    for (int k = 0; k < 20; ++k) {
        const QString name = QString("%1/w%2.kvc").arg(k < 10 ? "a" : "b").arg(k % 10 + 1, 2, 10, QChar('0'));
        QDir(shot.Folder().Path()).mkpath(name.section('/', 0, 0));
        std::string text = HandEdited::Example("feni_15keV.kvc");
        text = HandEdited::Replace(text, "WeightFraction_2=0.5",
                                   "WeightFraction_2=0." + std::to_string(alike ? 30 : 10 + k));
        if (!alike && k % 2 == 1)
            text = HandEdited::Replace(text, "NbStepEnergy=1", "NbStepEnergy=" + std::to_string(2 + k / 2));
        paths.push_back(QDir(shot.Folder().Path()).filePath(name).toStdString());
        std::ofstream(paths.back(), std::ios::binary) << HandEdited::ElectronsAndNoFiles(text, 2);
    }
    return paths;
}

// The batch of twenty files run from the window: the box before the run,
// its answer Cancel.
SShotScene TwentyQueued(CShotContext& shot, bool alike)
{
    TFMain& main = shot.Main();
    const SOption before = main.Session().Options();
    const std::string file = main.Session().FilePath();
    main.Session().Application().SetBatch(false);
    auto messages = std::make_shared<CShownMessageBox>(&main);
    main.RunBatch(TwentyFiles(shot, alike));
    CShotContext::Settle(400);
    return {messages->Shown(), [&main, before, file, messages]() mutable {
                messages.reset();
                main.Session().Options() = before;
                main.Session().SetCurrentFilePath(file);
            }};
}

}  // namespace

SShotScene WarningsSharedByTwentyFiles(CShotContext& shot) { return TwentyQueued(shot, true); }
SShotScene WarningsOfTwentyFiles(CShotContext& shot) { return TwentyQueued(shot, false); }
