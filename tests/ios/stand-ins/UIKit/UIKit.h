/* SPDX-FileCopyrightText: 2026 The Borin developers
   SPDX-License-Identifier: Zlib */
/* Stand-in for the few UIKit symbols the shipped AppController uses, with Apple's names and types,
   so that it compiles on GNUstep; StandIns.m records what it is asked. GCC's runtime has no
   instance variables outside the interface, so they stand here. */
#pragma once

#import <Foundation/Foundation.h>

typedef double CGFloat;
typedef struct { CGFloat x, y; } CGPoint;
typedef struct { CGFloat width, height; } CGSize;
typedef struct { CGPoint origin; CGSize size; } CGRect;

static inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) {
    CGRect r = {{x, y}, {w, h}};
    return r;
}
static inline CGFloat CGRectGetMidX(CGRect r) { return r.origin.x + r.size.width / 2; }
static inline CGFloat CGRectGetMidY(CGRect r) { return r.origin.y + r.size.height / 2; }

extern NSString* const UIApplicationDidFinishLaunchingNotification;

@interface UIView : NSObject {
    CGRect bounds_;
}
@property(nonatomic) CGRect bounds;
@end

@class UIPopoverPresentationController;

@interface UIViewController : NSObject {
    UIView* view_;
    UIPopoverPresentationController* popover_;
}
@property(nonatomic, readonly) UIView* view;
@property(nonatomic, readonly) UIViewController* presentedViewController;
@property(nonatomic, readonly) UIPopoverPresentationController* popoverPresentationController;
- (void)presentViewController:(UIViewController*)controller animated:(BOOL)animated completion:(void (^)(void))done;
- (void)dismissViewControllerAnimated:(BOOL)animated completion:(void (^)(void))done;
@end

@interface UIPopoverPresentationController : NSObject {
    UIView* sourceView_;
    CGRect sourceRect_;
}
@property(nonatomic, retain) UIView* sourceView;
@property(nonatomic) CGRect sourceRect;
@end

@interface UIWindow : NSObject {
    UIViewController* root_;
}
@property(nonatomic, readonly, getter=isKeyWindow) BOOL keyWindow;
@property(nonatomic, retain) UIViewController* rootViewController;
@end

@interface UIApplication : NSObject
+ (UIApplication*)sharedApplication;
@property(nonatomic, readonly) NSArray* windows;
- (BOOL)canOpenURL:(NSURL*)url;
@end

@interface UIImage : NSObject {
    NSString* path_;
}
+ (UIImage*)imageWithContentsOfFile:(NSString*)path;
@end

@interface UIActivityViewController : UIViewController {
    NSArray* items_;
}
- (instancetype)initWithActivityItems:(NSArray*)items applicationActivities:(NSArray*)activities;
@end
