// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "ObjcInvoke.h"

#import <Foundation/Foundation.h>

#include <stdlib.h>
#include <string.h>

char* borinSendClassMessage(Class cls, SEL sel, const char* types, int returnsObject, id record, id* answer) {
    *answer = nil;
    @try {
        // A real message send, as Objective-C code makes one: the class gets its +initialize first,
        // and forwarding and swizzled methods behave as they do for any other caller.
        NSInvocation* message = [NSInvocation invocationWithMethodSignature:[NSMethodSignature signatureWithObjCTypes:types]];
        [message setTarget:(id)cls];
        [message setSelector:sel];
        if (record) [message setArgument:&record atIndex:2];
        [message invoke];
        if (returnsObject) {
            id value = nil;
            [message getReturnValue:&value];
            *answer = value;
        }
    } @catch (NSException* e) {
        NSString* text = [NSString stringWithFormat:@"%@: %@", [e name], [e reason]];
        const char* utf8 = [text UTF8String];
        return strdup(utf8 ? utf8 : "an NSException");
    } @catch (id other) {
        return strdup("something that is not an NSException");
    }
    return NULL;
}
