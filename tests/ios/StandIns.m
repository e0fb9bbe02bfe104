// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
/* UIKit and GameKit as far as the shipped AppController uses them: each records what it is asked. */
#import <GameKit/GameKit.h>
#import <UIKit/UIKit.h>

#include "StandIns.h"

#include <stdlib.h>
#include <string.h>

NSString* const UIApplicationDidFinishLaunchingNotification = @"UIApplicationDidFinishLaunchingNotification";

static NSMutableArray* events;
static NSString* installedScheme = @"";

@interface UIViewController (Recorded)
- (NSString*)recorded;
@end

@interface UIImage (Recorded)
- (NSString*)path;
@end

@interface GKLocalPlayer ()
- (void)setAuthenticated:(BOOL)authenticated;
- (void)forgetHandler;
@end

static void record(NSString* event) {
    if (!events) events = [[NSMutableArray alloc] init];
    [events addObject:event];
}

@implementation UIView
@synthesize bounds = bounds_;
@end

@implementation UIPopoverPresentationController
@synthesize sourceView = sourceView_, sourceRect = sourceRect_;
@end

@implementation UIViewController
- (UIView*)view {
    if (!view_) {
        view_ = [[UIView alloc] init];
        view_.bounds = CGRectMake(0, 0, 640, 1136);
    }
    return view_;
}
- (UIViewController*)presentedViewController { return nil; }
- (UIPopoverPresentationController*)popoverPresentationController {
    if (!popover_) popover_ = [[UIPopoverPresentationController alloc] init];
    return popover_;
}
- (NSString*)recorded { return NSStringFromClass([self class]); }
- (void)presentViewController:(UIViewController*)controller animated:(BOOL)animated completion:(void (^)(void))done {
    (void)animated;
    record([NSString stringWithFormat:@"present %@", [controller recorded]]);
    if (done) done();
}
- (void)dismissViewControllerAnimated:(BOOL)animated completion:(void (^)(void))done {
    (void)animated;
    record([NSString stringWithFormat:@"dismiss %@", [self recorded]]);
    if (done) done();
}
@end

@implementation UIWindow
@synthesize rootViewController = root_;
- (BOOL)isKeyWindow { return YES; }
@end

@implementation UIApplication
+ (UIApplication*)sharedApplication {
    static UIApplication* app;
    if (!app) app = [[UIApplication alloc] init];
    return app;
}
- (NSArray*)windows {
    static UIWindow* window;
    if (!window) {
        window = [[UIWindow alloc] init];
        window.rootViewController = [[UIViewController alloc] init];
    }
    return [NSArray arrayWithObject:window];
}
- (BOOL)canOpenURL:(NSURL*)url {
    record([NSString stringWithFormat:@"canOpenURL %@", [url absoluteString]]);
    // iOS answers NO for a scheme the app did not declare, installed or not.
    if (!iosStandInsMayQuery([[url scheme] UTF8String])) return NO;
    return [[url scheme] isEqualToString:installedScheme];
}
@end

@implementation UIImage
- (NSString*)path { return path_; }
+ (UIImage*)imageWithContentsOfFile:(NSString*)file {
    if (![[NSFileManager defaultManager] fileExistsAtPath:file]) return nil;
    UIImage* image = [[UIImage alloc] init];
    image->path_ = [file copy];
    return image;
}
@end

@implementation UIActivityViewController
- (instancetype)initWithActivityItems:(NSArray*)items applicationActivities:(NSArray*)activities {
    (void)activities;
    if ((self = [super init])) items_ = [items copy];
    return self;
}
/* "UIActivityViewController [text "I scored 3 in Borin!", picture /tmp/x/share.jpg]" */
- (NSString*)recorded {
    NSMutableArray* parts = [NSMutableArray array];
    for (id item in items_) {
        if ([item isKindOfClass:[NSString class]]) {
            [parts addObject:[NSString stringWithFormat:@"text \"%@\"", item]];
        } else if ([item isKindOfClass:[UIImage class]]) {
            [parts addObject:[NSString stringWithFormat:@"picture %@", [(UIImage*)item path]]];
        } else {
            [parts addObject:NSStringFromClass([item class])];
        }
    }
    UIPopoverPresentationController* popover = self.popoverPresentationController;
    return [NSString stringWithFormat:@"UIActivityViewController [%@] anchored %s", [parts componentsJoinedByString:@", "],
                                      popover.sourceView ? "yes" : "no"];
}
@end

@implementation GKLocalPlayer
+ (GKLocalPlayer*)localPlayer {
    static GKLocalPlayer* player;
    if (!player) player = [[GKLocalPlayer alloc] init];
    return player;
}
- (BOOL)isAuthenticated { return authenticated_; }
- (void)setAuthenticated:(BOOL)authenticated { authenticated_ = authenticated; }
- (void (^)(UIViewController*, NSError*))authenticateHandler { return handler_; }
- (void)forgetHandler {
    if (handler_) Block_release(handler_);
    handler_ = NULL;
}
// Blocks are no Objective-C objects on GCC's runtime: they are copied with the blocks runtime.
- (void)setAuthenticateHandler:(void (^)(UIViewController*, NSError*))handler {
    if (handler_) Block_release(handler_);
    handler_ = handler ? Block_copy(handler) : NULL;
    record(@"GKLocalPlayer authenticateHandler set: sign-in starts");
}
@end

@interface GKSignInController : UIViewController
@end
@implementation GKSignInController
@end

@implementation GKGameCenterViewController
@synthesize gameCenterDelegate = delegate_, viewState = state_, leaderboardIdentifier = leaderboard_;
- (NSString*)recorded {
    return [NSString stringWithFormat:@"GKGameCenterViewController leaderboard %@ state %ld delegate %@",
                                      leaderboard_, (long)state_, NSStringFromClass([(id)delegate_ class])];
}
@end

@implementation GKLeaderboard
+ (void)submitScore:(NSInteger)score
            context:(NSUInteger)context
             player:(GKLocalPlayer*)player
     leaderboardIDs:(NSArray*)leaderboardIDs
  completionHandler:(void (^)(NSError* error))done {
    record([NSString stringWithFormat:@"GKLeaderboard submitScore %ld context %lu to %@ for %s", (long)score,
                                      (unsigned long)context, [leaderboardIDs componentsJoinedByString:@","],
                                      player == [GKLocalPlayer localPlayer] ? "the local player" : "someone else"]);
    if (done) done(nil);
}
@end

void iosStandInsReset(void) {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    GKLocalPlayer* player = [GKLocalPlayer localPlayer];
    [player setAuthenticated:NO];
    [player forgetHandler];
    iosStandInsInstallScheme("");
    [events removeAllObjects];
    [pool drain];
}

char* iosStandInsTakeEvents(void) {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    char* text = strdup(events ? [[events componentsJoinedByString:@"\n"] UTF8String] : "");
    [events removeAllObjects];
    [pool drain];
    return text;
}

void iosStandInsFinishLaunching(void) {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    [[NSNotificationCenter defaultCenter] postNotificationName:UIApplicationDidFinishLaunchingNotification
                                                        object:[UIApplication sharedApplication]];
    [pool drain];
}

int iosStandInsRunSignIn(int withScreen) {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    GKLocalPlayer* player = [GKLocalPlayer localPlayer];
    void (^handler)(UIViewController*, NSError*) = player.authenticateHandler;
    if (handler) {
        if (withScreen) {
            handler([[GKSignInController alloc] init], nil);
        } else {
            [player setAuthenticated:YES];
            handler(nil, nil);
        }
    }
    [pool drain];
    return handler != NULL;
}

void iosStandInsInstallScheme(const char* scheme) {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    [installedScheme release];
    installedScheme = [[NSString alloc] initWithUTF8String:scheme];
    [pool drain];
}

int iosStandInsMayQuery(const char* scheme) {
    NSArray* queried = [[[NSBundle mainBundle] infoDictionary] objectForKey:@"LSApplicationQueriesSchemes"];
    return [queried containsObject:[NSString stringWithUTF8String:scheme]] ? 1 : 0;
}
