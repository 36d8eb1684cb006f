// Modal windows through the layer: the real modal loop and the test handler.
#include "TestSupport.h"

#include "platform/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest-spi.h>

namespace {

// Runs dialogs through platform::ExecModal, first with a ModalScript whose steps stand in for the
// user, then with the real modal loop. Each window shown uses up the next step of the script, and
// the code the step closes the dialog with is what ExecModal returns. A window without a step
// fails the test and is rejected.
TEST(ExecModal, HandlerOperatesTheShownDialogAndItsResultIsReturned)
{
    struct Case {
        const char* name;
        std::function<void(QDialog&)> step;
        int result;
    };
    const Case cases[] = {
        {"accepted", [](QDialog& d) { d.accept(); }, QDialog::Accepted},
        {"rejected", [](QDialog& d) { d.reject(); }, QDialog::Rejected},
        {"own code", [](QDialog& d) { d.done(7); }, 7},
        // A handler that leaves the window open: it is closed as cancelled.
        {"left open", [](QDialog&) {}, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        QDialog dialog;
        bool visibleInStep = false;
        ModalScript script{[&](QDialog& d) {
            visibleInStep = d.isVisible();
            c.step(d);
        }};
        EXPECT_EQ(platform::ExecModal(dialog), c.result) << c.name;
        EXPECT_TRUE(visibleInStep) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
        EXPECT_TRUE(script.steps.empty()) << c.name;
    }
}

TEST(ExecModal, StepsRunInOrderOnePerWindowAndSeeTheDialogsControls)
{
    QDialog first, second;
    first.setObjectName("FrmFirst");
    auto* edit = new QLineEdit(&second);
    edit->setObjectName("TxtName");
    QString typed;
    // The second step looks up a control that only the second dialog has, so steps given out in
    // the wrong order would find no such child.
    ModalScript script{[](QDialog& d) { d.accept(); },
                       [&](QDialog& d) {
                           d.findChild<QLineEdit*>("TxtName")->setText("Νίκος");
                           d.accept();
                       }};
    EXPECT_EQ(platform::ExecModal(first), QDialog::Accepted);
    EXPECT_EQ(platform::ExecModal(second), QDialog::Accepted);
    EXPECT_EQ(edit->text(), QStringLiteral("Νίκος"));
    ASSERT_EQ(script.shown.size(), 2u);
    EXPECT_EQ(script.shown[0], QStringLiteral("FrmFirst"));
}

TEST(ExecModal, UnexpectedWindowFailsTheTestAndIsRejected)
{
    // Static because the macro runs its statement inside a function of its own, which cannot reach
    // local variables. The -1 set below differs from Rejected, so an old value cannot pass for the
    // result.
    static QDialog* dialog;
    static int result;
    QDialog d;
    dialog = &d;
    result = -1;
    {
        ModalScript script;
        EXPECT_NONFATAL_FAILURE(result = platform::ExecModal(*dialog), "Unexpected modal window");
    }
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
}

TEST(ExecModal, WithoutHandlerRunsTheRealModalLoop)
{
    QDialog dialog;
    bool wasModal = false;
    // Queued before the call that blocks, and run only once the modal loop handles events. Nothing
    // else closes this dialog.
    QTimer::singleShot(0, [&] {
        wasModal = QApplication::activeModalWidget() == &dialog;
        dialog.done(5);
    });
    EXPECT_EQ(platform::ExecModal(dialog), 5);
    EXPECT_TRUE(wasModal);
}

} // namespace
