// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "native/ObjcHost.h"
#include "native/WritableDirectory.h"

#include "ObjcInvoke.h"
#include "engine/log/Log.h"

#import <Foundation/Foundation.h>
#include <objc/runtime.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

// Not under ARC: the same file builds with GCC against GNUstep, which has no ARC, and with Clang
// for iOS (with -fno-objc-arc), so autorelease pools are managed by hand.

namespace {
// Set once at start-up, on the main thread, before the first host call.
std::string g_writableDirectory;
}  // namespace

extern "C" const char* BorinWritableDirectory(void) { return g_writableDirectory.c_str(); }

namespace native {

namespace {

// "v@:@" for "v24@0:8@16": the return and argument types without qualifiers or frame offsets.
std::string bareTypes(const char* encoding) {
    std::string types;
    for (const char* c = encoding; c && *c; ++c) {
        if (std::isdigit(static_cast<unsigned char>(*c)) || std::strchr("rnNoORV", *c)) continue;
        types += *c;
    }
    return types;
}

NSString* toNSString(const std::string& text) { return [NSString stringWithUTF8String:text.c_str()]; }

// The named values as the host reads them: NSNumber for numbers and booleans, NSString for texts.
// nil, with `bad` naming the value, for anything else.
NSDictionary* makeRecord(const HostArgs& args, std::string& bad) {
    NSMutableDictionary* record = [NSMutableDictionary dictionaryWithCapacity:args.size()];
    for (auto it = args.begin(); it != args.end(); ++it) {
        const HostArgs& value = it.value();
        id object = nil;
        if (value.is_boolean()) {
            object = [NSNumber numberWithBool:value.get<bool>()];
        } else if (value.is_number_integer()) {
            long long number = value.get<long long>();
            object = number >= INT_MIN && number <= INT_MAX ? [NSNumber numberWithInt:static_cast<int>(number)]
                                                             : [NSNumber numberWithLongLong:number];
        } else if (value.is_number_float()) {
            object = [NSNumber numberWithDouble:value.get<double>()];
        } else if (value.is_string()) {
            object = toNSString(value.get<std::string>());
        }
        NSString* key = toNSString(it.key());
        if (!object || !key) {
            bad = it.key();
            return nil;
        }
        [record setObject:object forKey:key];
    }
    return record;
}

}  // namespace

ObjcHost::ObjcHost(engine::Log& log, const std::string& writableDirectory) : log_(log) {
    g_writableDirectory = writableDirectory;
}

std::optional<HostResult> ObjcHost::call(const std::string& hostClass, const std::string& method,
                                         const std::string& signature, const HostArgs& args) {
    const std::string shown = hostClass + "." + method;
    if (!signature.empty() || !args.is_object()) {
        log_.error("host: " + shown + ": iOS methods take named values, not " + signature + " " + args.dump());
        return std::nullopt;
    }
    const bool withRecord = !args.empty();
    const std::string selector = method + (withRecord ? ":" : "");

    Class cls = (Class)objc_getClass(hostClass.c_str());
    if (!cls) {
        log_.error("host: " + shown + ": no class " + hostClass);
        return std::nullopt;
    }
    Method found = class_getClassMethod(cls, sel_registerName(selector.c_str()));
    if (!found) {
        log_.error("host: " + shown + ": no class method +[" + hostClass + " " + selector + "]");
        return std::nullopt;
    }
    const char* encoding = method_getTypeEncoding(found);
    const std::string types = bareTypes(encoding);
    const std::string expected = withRecord ? "@:@" : "@:";
    const bool returnsObject = !types.empty() && types[0] == '@';
    if (types.empty() || (types[0] != 'v' && types[0] != '@') || types.compare(1, std::string::npos, expected) != 0) {
        log_.error("host: " + shown + ": +[" + hostClass + " " + selector + "] has type " +
                   (encoding ? encoding : "?") + "; the bridge calls only methods that return nothing or an " +
                   "object and take " + (withRecord ? "one NSDictionary" : "nothing"));
        return std::nullopt;
    }

    std::optional<HostResult> result;
    std::string failure;
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    std::string bad;
    NSDictionary* record = withRecord ? makeRecord(args, bad) : nil;
    if (withRecord && !record) {
        failure = "the value of \"" + bad + "\" cannot be passed";
    } else {
        id answer = nil;
        char* thrown = borinSendClassMessage(cls, method_getName(found), encoding, returnsObject, record, &answer);
        if (thrown) {
            failure = std::string("threw ") + thrown;
            std::free(thrown);
        } else {
            result = HostResult{};
            if (answer && [answer isKindOfClass:[NSString class]]) {
                const char* text = [answer UTF8String];
                result = std::string(text ? text : "");
            }
        }
    }
    [pool drain];
    if (!failure.empty()) {
        log_.error("host: " + shown + ": " + failure);
        return std::nullopt;
    }
    return result;
}

}  // namespace native
