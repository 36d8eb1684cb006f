// The pictures of the picture buttons of the print windows, drawn here.
#pragma once

#include "platform/Picture.h"

#include <QString>

// A red cross with the words for closing the window and going back.
platform::Picture ClosePicture();
// A page under a magnifying glass: the print preview.
platform::Picture PreviewPicture();
// A printer: the print.
platform::Picture PrintPicture();
// A banner with `caption`, `width` pixels wide.
platform::Picture BannerPicture(const QString& caption, int width);
