// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
/* One class method sent as a message under an exception guard. Plain Objective-C, because GCC's
   Objective-C++ cannot catch an Objective-C exception: the unwinder would crash in the C++ frames. */
#pragma once

#include <objc/objc.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sends +[cls sel] or, with a `record`, +[cls sel:record], typed by the method's own `types`
   encoding; `returnsObject` says whether it answers an object, which lands in *answer. NULL on
   success, else what was thrown (free() it). */
char* borinSendClassMessage(Class cls, SEL sel, const char* types, int returnsObject, id record, id* answer);

#ifdef __cplusplus
}
#endif
