// Services shared by the windows: placing a window when it loads, the
// horizontal scroll range of list boxes, and splitting a path into its parts.
#pragma once

#include <QString>
#include <cstdint>

class QLineEdit;
class QListWidget;
class QWidget;

// Places the window horizontally centred on the primary screen and 200 twips
// below its vertical centre, moved dy twips down and dx twips right.
void CenterForm(QWidget& w, int16_t dy = 0, int16_t dx = 0);

// For a number box whose window filters the typed keys: the box takes no text
// past that filter, so it offers no context menu (its Paste, Undo and Redo),
// takes no dropped text and ignores the middle-button paste.
void KeepToTypedKeys(QLineEdit& box);

// Widens the list's horizontal scroll extent to the width, in the list's font,
// of as many capital letters W as its longest item has characters, plus one.
// The extent only grows. True when no error occurred.
//
// A Qt list has no extent of its own: the extent is kept on the list as a
// minimum content width (see ListHorizontalExtent), and the list's horizontal
// scroll bar range is kept wide enough to scroll over that width whenever the
// list lays itself out again.
bool SetListHorizontalExtent(QListWidget& list);

// The list's horizontal extent in pixels; 0 until one was set.
int ListHorizontalExtent(const QListWidget& list);

// Sets the list's horizontal extent in pixels; it takes effect on the list's
// horizontal scroll bar at once and after every new layout of the list.
void SetListHorizontalExtentPixels(QListWidget& list, int pixels);

// Kept for the recent-studies list: the list is left unchanged (a Qt list
// already scrolls horizontally to its longest line).
void SetListTabWidth(QListWidget& list);

// Splits a path into drive, folder (with its trailing "/") and file name. Paths
// are the host's own: the separator is "/" and the drive part is always empty.
void SplitDrivePath(const QString& path, QString& drive, QString& folder, QString& fileName);

// The position (from 1) of the last character of `text` equal to the first
// character of `separator`; 0 when there is none, the text or separator is
// empty, or the position does not fit a 16-bit integer.
int16_t LastOfSet(const QString& text, const QString& separator);
