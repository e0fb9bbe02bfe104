// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
/* What the game asks of iOS: adverts, Game Center, sharing, the sibling games and the package name.
   The game calls each class method by name through the Objective-C runtime, on the main thread
   (SDL runs the game there on iOS), and never waits for what the method starts. */
#import <Foundation/Foundation.h>
#import <GameKit/GameKit.h>
#import <UIKit/UIKit.h>

#include "native/WritableDirectory.h"

@interface AppController : NSObject
@end

/* Values kept in Info.plist, so that a release changes them there: the leaderboard's identifier and
   each sibling game's URL scheme (which LSApplicationQueriesSchemes must also list). */
static NSString* infoValue(NSString* key) {
    id value = [[NSBundle mainBundle] objectForInfoDictionaryKey:key];
    return [value isKindOfClass:[NSString class]] ? value : nil;
}

static UIViewController* topController(void) {
    UIViewController* top = nil;
    for (UIWindow* window in [UIApplication sharedApplication].windows) {
        if (window.isKeyWindow) top = window.rootViewController;
    }
    while (top.presentedViewController) top = top.presentedViewController;
    return top;
}

/* "YES" when an app answering the game's URL scheme is installed, "NO" otherwise. */
static NSString* installedAnswer(NSString* game) {
    NSDictionary* schemes = [[NSBundle mainBundle] objectForInfoDictionaryKey:@"BorinSiblingSchemes"];
    NSString* scheme = [schemes isKindOfClass:[NSDictionary class]] ? [schemes objectForKey:game] : nil;
    if (!scheme) {
        NSLog(@"Borin: no URL scheme for %@ in Info.plist's BorinSiblingSchemes", game);
        return @"NO";
    }
    NSURL* url = [NSURL URLWithString:[scheme stringByAppendingString:@"://"]];
    return url && [[UIApplication sharedApplication] canOpenURL:url] ? @"YES" : @"NO";
}

/* The score from a record of named values, 0 when it is missing or not a number. */
static int intValue(NSDictionary* info, NSString* key) {
    id value = [info objectForKey:key];
    return [value isKindOfClass:[NSNumber class]] ? [value intValue] : 0;
}

@implementation AppController

/* Game Center signs the player in as the app starts, so the leaderboard and the first best score
   find them signed in: UIKit posts the notification before SDL starts the game. */
+ (void)load {
    [[NSNotificationCenter defaultCenter] addObserver:self
                                             selector:@selector(applicationDidFinishLaunching:)
                                                 name:UIApplicationDidFinishLaunchingNotification
                                               object:nil];
}

+ (void)applicationDidFinishLaunching:(NSNotification*)note {
    (void)note;
    [GKLocalPlayer localPlayer].authenticateHandler = ^(UIViewController* signIn, NSError* error) {
        if (signIn) {
            [topController() presentViewController:signIn animated:YES completion:nil];
        } else if (error) {
            NSLog(@"Borin: Game Center sign-in failed: %@", error);
        }
    };
}

/* Adverts. NO-OP: no advert SDK has been chosen yet. The chosen SDK's interstitial goes in
   showInterstitial, its banner in hideAds and showAds. */
+ (void)showInterstitial { NSLog(@"Borin: adverts: no advert SDK yet, no interstitial"); }
+ (void)hideAds { NSLog(@"Borin: adverts: no advert SDK yet, no banner to hide"); }
+ (void)showAds { NSLog(@"Borin: adverts: no advert SDK yet, no banner to show"); }

+ (void)showGameCenter {
    if (![GKLocalPlayer localPlayer].isAuthenticated) {
        NSLog(@"Borin: Game Center: the player is not signed in");
        return;
    }
    GKGameCenterViewController* board = [[GKGameCenterViewController alloc] init];
    board.gameCenterDelegate = (id<GKGameCenterControllerDelegate>)self;
    board.viewState = GKGameCenterViewControllerStateLeaderboards;
    NSString* leaderboard = infoValue(@"BorinLeaderboardID");
    if (leaderboard) board.leaderboardIdentifier = leaderboard;
    [topController() presentViewController:board animated:YES completion:nil];
}

+ (void)gameCenterViewControllerDidFinish:(GKGameCenterViewController*)board {
    [board dismissViewControllerAnimated:YES completion:nil];
}

/* {score}: the new best score. */
+ (void)submitLeaderboard1:(NSDictionary*)info {
    NSString* leaderboard = infoValue(@"BorinLeaderboardID");
    if (!leaderboard || ![GKLocalPlayer localPlayer].isAuthenticated) {
        NSLog(@"Borin: Game Center: score not sent (%@)", leaderboard ? @"not signed in" : @"no BorinLeaderboardID");
        return;
    }
    int score = intValue(info, @"score");
    void (^done)(NSError*) = ^(NSError* error) {
        if (error) NSLog(@"Borin: Game Center: score not sent: %@", error);
    };
    [GKLeaderboard submitScore:score context:0 player:[GKLocalPlayer localPlayer]
                leaderboardIDs:@[ leaderboard ] completionHandler:done];
}

/* The share sheet with the score and the last crash's picture, when there is one. */
+ (void)shareScore:(int)score {
    NSMutableArray* items = [NSMutableArray arrayWithObject:[NSString stringWithFormat:@"I scored %d in Borin!", score]];
    // The crash leaves share.jpg in the engine's writable directory, which the game hands over.
    NSString* folder = [NSString stringWithUTF8String:BorinWritableDirectory()];
    if ([folder length] > 0) {
        UIImage* picture = [UIImage imageWithContentsOfFile:[folder stringByAppendingPathComponent:@"share.jpg"]];
        if (picture) [items addObject:picture];
    }
    UIViewController* top = topController();
    UIActivityViewController* sheet = [[UIActivityViewController alloc] initWithActivityItems:items
                                                                        applicationActivities:nil];
    // An iPad shows the sheet as a popover, which must be anchored.
    sheet.popoverPresentationController.sourceView = top.view;
    sheet.popoverPresentationController.sourceRect =
        CGRectMake(CGRectGetMidX(top.view.bounds), CGRectGetMidY(top.view.bounds), 1, 1);
    [top presentViewController:sheet animated:YES completion:nil];
}

/* {step}: the score. Chinese players share to WeChat, which the share sheet offers when it is
   installed; WeChat's own SDK would go here once it is part of the app. */
+ (void)sendImageContent:(NSDictionary*)info { [self shareScore:intValue(info, @"step")]; }

/* {step}: the score. */
+ (void)shareAction:(NSDictionary*)info { [self shareScore:intValue(info, @"step")]; }

+ (NSString*)getMarloInfo { return installedAnswer(@"MARLO"); }
+ (NSString*)getRubinInfo { return installedAnswer(@"RUBIN"); }
+ (NSString*)getVeltaInfo { return installedAnswer(@"VELTA"); }
+ (NSString*)getPendaInfo { return installedAnswer(@"PENDA"); }
+ (NSString*)getDacorInfo { return installedAnswer(@"DACOR"); }

/* The promotion service knows the game by this identifier. */
+ (NSString*)getPackageName { return [[NSBundle mainBundle] bundleIdentifier]; }

@end
