// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
/* The bridge test's stand-in for the iOS AppController host class: records every call. */
#import <Foundation/Foundation.h>

#include "TestAppController.h"

#include <stdlib.h>
#include <string.h>

static NSMutableArray* calls;
static NSMutableDictionary* answers;
static NSString* failIn = @"";

@interface AppController : NSObject
@end

/* A host class that sets itself up in +initialize, as iOS code often does. */
@interface LateController : NSObject
@end

/* A test-only host whose methods the bridge must refuse by their types. */
@interface OddController : NSObject
@end

/* "{score=42}" for a number, "{name=\"x\"}" for a text, keys in order. */
static NSString* describeRecord(NSDictionary* record) {
    NSMutableArray* parts = [NSMutableArray array];
    NSArray* keys = [[record allKeys] sortedArrayUsingSelector:@selector(compare:)];
    NSUInteger i;
    for (i = 0; i < [keys count]; ++i) {
        NSString* key = [keys objectAtIndex:i];
        id value = [record objectForKey:key];
        if ([value isKindOfClass:[NSString class]]) {
            [parts addObject:[NSString stringWithFormat:@"%@=\"%@\"", key, value]];
        } else if ([value isKindOfClass:[NSNumber class]]) {
            [parts addObject:[NSString stringWithFormat:@"%@=%@", key, [value stringValue]]];
        } else {
            [parts addObject:[NSString stringWithFormat:@"%@=<%@>", key, NSStringFromClass([value class])]];
        }
    }
    return [NSString stringWithFormat:@"{%@}", [parts componentsJoinedByString:@","]];
}

static void calledOn(NSString* host, NSString* method, NSDictionary* record) {
    if (!calls) calls = [[NSMutableArray alloc] init];
    NSString* values = record ? describeRecord(record) : @"";
    [calls addObject:[NSString stringWithFormat:@"%@.%@(%@)", host, method, values]];
    if ([method isEqualToString:failIn]) {
        [NSException raise:NSInternalInconsistencyException format:@"told to fail in %@", method];
    }
}

static void called(NSString* method, NSDictionary* record) { calledOn(@"AppController", method, record); }

static NSString* answerFor(NSString* method) {
    called(method, nil);
    id answer = [answers objectForKey:method];
    if (answer == [NSNull null]) return nil;
    return answer ? answer : @"NO";
}

@implementation AppController
+ (void)showInterstitial { called(@"showInterstitial", nil); }
+ (void)submitLeaderboard1:(NSDictionary*)info { called(@"submitLeaderboard1", info); }
+ (void)showGameCenter { called(@"showGameCenter", nil); }
+ (void)sendImageContent:(NSDictionary*)info { called(@"sendImageContent", info); }
+ (void)shareAction:(NSDictionary*)info { called(@"shareAction", info); }
+ (void)hideAds { called(@"hideAds", nil); }
+ (void)showAds { called(@"showAds", nil); }
+ (NSString*)getMarloInfo { return answerFor(@"getMarloInfo"); }
+ (NSString*)getRubinInfo { return answerFor(@"getRubinInfo"); }
+ (NSString*)getVeltaInfo { return answerFor(@"getVeltaInfo"); }
+ (NSString*)getPendaInfo { return answerFor(@"getPendaInfo"); }
+ (NSString*)getDacorInfo { return answerFor(@"getDacorInfo"); }
+ (NSString*)getPackageName { return answerFor(@"getPackageName"); }
@end

@implementation LateController
+ (void)initialize {
    if (self == [LateController class]) calledOn(@"LateController", @"initialize", nil);
}
+ (void)ping { calledOn(@"LateController", @"ping", nil); }
@end

@implementation OddController
+ (int)count { return 3; }
+ (void)takeNumber:(int)number { (void)number; }
@end

char* testAppControllerTakeCalls(void) {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    char* text = strdup(calls ? [[calls componentsJoinedByString:@"\n"] UTF8String] : "");
    [calls removeAllObjects];
    [pool drain];
    return text;
}

void testAppControllerAnswer(const char* method, const char* text) {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    if (!answers) answers = [[NSMutableDictionary alloc] init];
    id value = text ? (id)[NSString stringWithUTF8String:text] : (id)[NSNull null];
    [answers setObject:value forKey:[NSString stringWithUTF8String:method]];
    [pool drain];
}

void testAppControllerFailIn(const char* method) {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    [failIn release];
    failIn = [[NSString alloc] initWithUTF8String:method];
    [pool drain];
}
