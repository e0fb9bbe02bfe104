/* SPDX-FileCopyrightText: 2026 The Borin developers
   SPDX-License-Identifier: Zlib */
/* What the UIKit and GameKit stand-ins were asked, and how they answer; callable from C++. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* A fresh device: nobody signed in, no sign-in handler, no sibling game installed, nothing asked. */
void iosStandInsReset(void);
/* What UIKit and GameKit were asked since the last take, one a line; free() the text. */
char* iosStandInsTakeEvents(void);
/* Posts UIApplicationDidFinishLaunchingNotification, as UIKit does once the app has launched. */
void iosStandInsFinishLaunching(void);
/* Runs Game Center's sign-in through the handler the app set: with a sign-in screen to show, or
   signed in at once. 0 when no handler was set. */
int iosStandInsRunSignIn(int withScreen);
/* The URL scheme that canOpenURL: answers YES for; "" for none. */
void iosStandInsInstallScheme(const char* scheme);
/* Whether the bundle's Info.plist lets the app ask canOpenURL: about the scheme
   (LSApplicationQueriesSchemes); iOS answers NO for any other. */
int iosStandInsMayQuery(const char* scheme);

#ifdef __cplusplus
}
#endif
