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

using MessageResponder = std::function<MsgAnswer(const MessageRequest&)>;
// Installs a responder in place of the real boxes; an empty one restores them.
void SetMessageResponder(MessageResponder responder);

} // namespace platform
