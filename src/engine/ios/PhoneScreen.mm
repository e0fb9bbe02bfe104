// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "phone/PhoneScreen.h"

#import <UIKit/UIKit.h>

namespace engine {

// SDL's display modes on iOS are in points; the design size is chosen by pixels, which the screen's
// native bounds give (always in portrait).
bool phoneScreenPixels(int& width, int& height) {
    CGSize size = [UIScreen mainScreen].nativeBounds.size;
    width = static_cast<int>(size.width);
    height = static_cast<int>(size.height);
    return width > 0 && height > 0;
}

}  // namespace engine
