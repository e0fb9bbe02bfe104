/* SPDX-FileCopyrightText: 2026 The Borin developers
   SPDX-License-Identifier: Zlib */
/* Stand-in for the few GameKit symbols the shipped AppController uses, with Apple's names and
   types, so that it compiles on GNUstep; StandIns.m records what it is asked (instance variables
   in the interface, as GCC's runtime needs). */
#pragma once

#import <Foundation/Foundation.h>
#import <UIKit/UIKit.h>

@interface GKLocalPlayer : NSObject {
    void (^handler_)(UIViewController*, NSError*);
    BOOL authenticated_;
}
+ (GKLocalPlayer*)localPlayer;
@property(nonatomic, readonly, getter=isAuthenticated) BOOL authenticated;
@property(nonatomic, copy) void (^authenticateHandler)(UIViewController* signIn, NSError* error);
@end

typedef NSInteger GKGameCenterViewControllerState;
enum { GKGameCenterViewControllerStateLeaderboards = 0 };

@class GKGameCenterViewController;
@protocol GKGameCenterControllerDelegate <NSObject>
- (void)gameCenterViewControllerDidFinish:(GKGameCenterViewController*)board;
@end

@interface GKGameCenterViewController : UIViewController {
    id<GKGameCenterControllerDelegate> delegate_;
    GKGameCenterViewControllerState state_;
    NSString* leaderboard_;
}
@property(nonatomic, assign) id<GKGameCenterControllerDelegate> gameCenterDelegate;
@property(nonatomic) GKGameCenterViewControllerState viewState;
@property(nonatomic, copy) NSString* leaderboardIdentifier;
@end

@interface GKLeaderboard : NSObject
+ (void)submitScore:(NSInteger)score
            context:(NSUInteger)context
             player:(GKLocalPlayer*)player
     leaderboardIDs:(NSArray*)leaderboardIDs
  completionHandler:(void (^)(NSError* error))done;
@end
