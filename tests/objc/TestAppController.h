// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
/* What the bridge test's AppController was asked, and how it answers; callable from C++. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* The calls since the last take, one a line, as "AppController.method(values)"; free() the text. */
char* testAppControllerTakeCalls(void);
/* What a getter returns: a text, or nil for NULL. Getters not told answer "NO". */
void testAppControllerAnswer(const char* method, const char* text);
/* The method that raises an NSException when called; "" for none. */
void testAppControllerFailIn(const char* method);

#ifdef __cplusplus
}
#endif
