// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "ObjcInvoke.h"

#import <Foundation/Foundation.h>

#include <stdlib.h>
#include <string.h>

/* IMP's declared type differs between runtimes; each call goes through a pointer of the method's own. */
typedef void (*AnyFunction)(void);

char* borinInvokeClassMethod(Class cls, SEL sel, IMP imp, int returnsObject, id record, id* answer) {
    AnyFunction function = (AnyFunction)imp;
    *answer = nil;
    @try {
        if (returnsObject && record) {
            *answer = ((id (*)(id, SEL, id))function)((id)cls, sel, record);
        } else if (returnsObject) {
            *answer = ((id (*)(id, SEL))function)((id)cls, sel);
        } else if (record) {
            ((void (*)(id, SEL, id))function)((id)cls, sel, record);
        } else {
            ((void (*)(id, SEL))function)((id)cls, sel);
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
