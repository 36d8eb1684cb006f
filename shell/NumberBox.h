// The number boxes of the study windows: one helper gives a QLineEdit the
// behaviour every number box of the program shares.
//
//   - Key filter (TypeKey): each typed character goes to `keyPasses`; a
//     character it refuses, or one the box cannot take (a read-only box, a
//     full box), is refused with a beep and changes nothing. The keypad's
//     decimal key types the regional decimal separator. Backspace and keys
//     that type nothing (arrows, Delete, Tab) pass; shortcuts (control
//     characters, keys held with Ctrl or Alt) are dropped without a sound.
//     Paste (Ctrl+V, Shift+Insert) enters the clipboard's text, trimmed, only
//     when every character of it could be typed, else it is refused with a
//     beep; the context menu, dropped text and the middle-button paste are
//     refused, so no text enters past the filter.
//   - Window keys: `windowKey`, when given, sees every key first (the study
//     windows' letter and function keys); true takes the key.
//   - Enter route: Enter and Return go to `enter` and never reach the box.
//   - On entry: the text and the number shown are remembered (textAtFocus,
//     valueAtFocus), `gotFocus` runs (e.g. the thousands separators are taken
//     out for editing), then the text is selected, so that typing replaces
//     it; the first click into the box after the entry (the click that gave
//     the focus, or the first one after a key or the program gave it)
//     selects it again when the button comes up.
//   - On leaving: a number at or beyond `maxMagnitude`, or beyond the largest
//     double, is refused (the box shows again what it showed on entry, or
//     nothing), then `lostFocus` runs: the window's computation for the box.
//   - Length: the box takes no more characters than the largest number below
//     `maxMagnitude` needs when shown with its thousands separators, a sign
//     and two decimals (MaxTextLength).
// Focus that comes and goes with the whole window or a pop-up does not count
// as entering or leaving.
//
// Use, in a window's constructor once the box exists:
//
//     NumberBox::Attach(TxtEnvDB, {
//         .keyPasses = SummerKeyPasses,
//         .enter = [this] { CmdRHn_Click(); },
//         .lostFocus = [this] { TxtEnvDB_LostFocus(); },
//         .windowKey = [this](QKeyEvent* k) { return Form_KeyDown(k->key(), k->modifiers()); },
//     });
//
// and later, e.g. in a lost-focus handler, NumberBox::Of(TxtEnvDB)->valueAtFocus()
// to see whether the number was changed. The helper lives as a child of the box
// and goes with it. A window that filters the events of its children itself
// should leave key, focus and mouse-release events of a number box to the
// helper (IsNumberBox tells).
//
// An editable list that takes a number (a percentage, a temperature) gets the
// same key filter for its text field through AttachList, and a dialog that
// filters its box's keys itself types them through TypeKey and Paste.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QWidget;

class QKeyEvent;
class QLineEdit;

struct NumberBoxHooks {
    // Whether a typed character may enter the box; every character passes
    // when empty.
    std::function<bool(QChar)> keyPasses;
    // Enter or Return in the box.
    std::function<void()> enter;
    // After the entry text and value are remembered, before the selection.
    std::function<void()> gotFocus;
    // The computation when the box is left.
    std::function<void()> lostFocus;
    // Sees every key first; true takes it.
    std::function<bool(QKeyEvent*)> windowKey;
    // Numbers at or beyond this magnitude are refused on leaving.
    double maxMagnitude = 1e9;
};

// The most decimals a number box shows.
inline constexpr int kShownDecimals = 2;

class NumberBox : public QObject {
    Q_OBJECT
public:
    // Gives `box` the number-box behaviour; returns the helper (owned by the box).
    static NumberBox* Attach(QLineEdit* box, NumberBoxHooks hooks);
    // The helper of a box, or nullptr when the box has none.
    static NumberBox* Of(const QObject* box);
    static bool IsNumberBox(const QObject* box) { return Of(box) != nullptr; }
    // Gives `box` only the selection of a number box: its whole text is
    // selected on entry and at the first click after the entry (however the
    // focus came), so that typing replaces it. Every number box has it; an
    // editable list's field (a percentage) takes it alone, with the list as
    // `focusWidget`, which takes the focus and the keys for its field.
    static void SelectTextOnEntry(QLineEdit* box, QWidget* focusWidget = nullptr);
    // The most characters a box with this bound takes: "-999.999.999,99" for 1e9.
    static int MaxTextLength(double maxMagnitude);
    // What a key types into a number box: the keypad's decimal key types the
    // regional decimal separator, whatever character the keyboard layout
    // gives it ("." under a Greek regional format would otherwise be refused,
    // and 25.5 typed on the keypad would enter as 255); any other key types
    // its own text.
    static QString TypedText(const QKeyEvent& event);
    // Types a key into `box` as every control of the program that takes a
    // number does: the key's text (TypedText) enters only when each character
    // passes `keyPasses` (every one does when it is empty) and the box can
    // take it: it is not read-only, the text stays within the box's length,
    // and the box's validator, where it has one, does not refuse the text it
    // would make. Anything else is refused with the beep and changes nothing,
    // so a refused separator never lets the next digit join the number
    // unheard. True when the key was dealt with here; false for keys that
    // type nothing, for shortcuts (a control character, a key held with Ctrl,
    // Alt or Meta), and for a character the box may enter itself as the key
    // gives it, which are left to the box.
    static bool TypeKey(QLineEdit* box, const QKeyEvent& event, const std::function<bool(QChar)>& keyPasses = {});
    // Pastes the clipboard's text, trimmed, into `box` only as it could have
    // been typed, whole (TypeKey's rule for each character and for the text
    // it makes); otherwise the paste is refused with the beep. An empty
    // clipboard does nothing.
    static void Paste(QLineEdit* box, const std::function<bool(QChar)>& keyPasses = {});
    // Gives an editable list the number boxes' keys for its text field: its
    // whole text must match `pattern` (a regular expression, e.g. "[0-9]{0,2}"
    // for a whole percentage), every key typed or pasted into it goes through
    // TypeKey and Paste whether it reaches the list or its field, and the
    // field is selected on entry (SelectTextOnEntry) and takes no text past
    // that filter (no context menu, no drop, no middle-button paste). Texts
    // the program sets are not checked. Attach it before the window installs
    // its own filter on the list, so that the window's keys come first.
    // A list of whole numbers (Whole) also refuses, aloud, the digits typed
    // or pasted after a refused decimal separator, until a character is
    // deleted or the list is left, so that "7,5" never becomes 75; a list
    // that takes decimals lets a refused key simply drop out, as a box does.
    enum class ListNumbers { Decimals, Whole };
    static void AttachList(QComboBox* list, const QString& pattern, ListNumbers numbers = ListNumbers::Decimals);

    QLineEdit* box() const { return box_; }
    // The text and the number the box showed when it last got the focus.
    const QString& textAtFocus() const { return textAtFocus_; }
    float valueAtFocus() const { return valueAtFocus_; }
    // Takes what the box shows now as what it showed on entry (after the
    // window re-expressed it, say in another unit: no change by the user).
    void rememberNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NumberBox(QLineEdit* box, NumberBoxHooks hooks);
    bool key(QKeyEvent* event);
    void paste();
    void focusIn(bool byMouse);
    void focusOut();
    // Whether the number of `text` is refused as too large.
    bool tooLarge(const QString& text) const;

    QLineEdit* box_;
    NumberBoxHooks hooks_;
    QString textAtFocus_;
    float valueAtFocus_ = 0.0f;
};
