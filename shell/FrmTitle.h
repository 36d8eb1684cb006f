// The title window: refuses a second running instance, learns the regional
// separators, shows the title picture for a moment and then runs the start-up
// flow as it unloads.
#pragma once

#include "Startup.h"
#include "platform/Picture.h"

#include <QWidget>
#include <cstdint>

class QPushButton;

// The title picture (600 x 462), drawn by the program.
platform::Picture TitlePicture();

class FrmTitle : public QWidget {
    Q_OBJECT
public:
    explicit FrmTitle(QWidget* parent = nullptr);

    QPushButton* Cmd_Contain = nullptr;
    // -1 after a click on the window or its picture during the wait.
    int16_t TitleClicked = 0;
    // True when another instance runs: the window must not be shown and the
    // program ends.
    bool InstanceRefused = false;
    // The outcome of the start-up flow, once the window has unloaded.
    StartupResult Result = StartupResult::ProgramEnds;

    // How long the title picture stays up, in seconds.
    static constexpr double kTitleSeconds = 0.2;
    double TitleSeconds = kTitleSeconds;

    void Form_Load();
    void Form_Activate();
    void Form_Click();
    void Cmd_Contain_Click();
    void Form_Unload();

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool activated_ = false;
    bool unloaded_ = false;
};
