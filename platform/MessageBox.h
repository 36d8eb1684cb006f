// Message boxes. Every box of the program goes through ShowMessageBox, so that
// tests can install a responder that records each box and answers it.
#pragma once

#include <QString>
#include <functional>

namespace platform {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// None: the box was closed without an answer (Esc or the close box on a
// Yes/No box are refused, so None only comes from a responder).
enum class MsgAnswer { None, OK, Cancel, Abort, Retry, Ignore, Yes, No };

struct MessageRequest {
    QString title;
    QString text;            // '\r' (character 13) separates lines
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    int defaultButton = 1;   // 1, 2 or 3: the button that Enter presses
};

// Shows a modal box and returns the answer. Esc and the close box give Cancel
// where there is a Cancel button, OK where OK is the only button, and nothing
// on a Yes/No box.
MsgAnswer ShowMessageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title, int defaultButton = 1);

// The width, in pixels, that a window needs to show `title` whole in its
// title bar (the title's text in the title font, with room for the window's
// icon and its title-bar buttons). A message box is never narrower.
int TitleBarWidth(const QString& title);

// The text of the button that gives `answer` in a box showing `text`: where
// the text names its buttons ("< YES > για ΕΞΟΔΟ, < ΝO > ..., < CANCEL >"),
// the button carries the name it is called by there ("YES", "NO",
// "CANCEL"); otherwise the usual Greek text ("Ναι", "Όχι", "Άκυρο", ...).
QString MessageButtonText(MsgAnswer answer, const QString& text);

using MessageResponder = std::function<MsgAnswer(const MessageRequest&)>;
// Installs a responder in place of the real boxes; an empty one restores them.
void SetMessageResponder(MessageResponder responder);

} // namespace platform
