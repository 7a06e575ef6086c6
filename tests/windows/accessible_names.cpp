// SPDX-License-Identifier: MIT
// What a screen reader learns of a window through Microsoft Active
// Accessibility, for the Wine test of the names:
//
//   accessible_names TITLE
//
// For the visible top-level window of that title, one JSON line per child
// window: its class, control id and rectangle, and the name and role of its
// client object (AccessibleObjectFromWindow with OBJID_CLIENT). Then one line
// per child that the window's own client object lists (AccessibleChildren),
// which also shows parts drawn without a window of their own. UTF-8; exit
// status 2 when no visible window has the title, 3 when COM fails.

#include "window_listing.h"

#include <oleacc.h>
#include <string>
#include <vector>

using namespace gradix::test;

namespace {

// Releases a COM interface at the end of its scope.
template <typename T> class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (object_ != nullptr) {
            object_->Release();
        }
    }
    T** out() { return &object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    T* get() const { return object_; }

private:
    T* object_ = nullptr;
};

VARIANT childId(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// "name" and "role" of one element of an accessible object.
std::string nameAndRole(IAccessible* object, LONG id) {
    VARIANT self = childId(id);
    std::string fields;
    BSTR name = nullptr;
    if (object->get_accName(self, &name) == S_OK && name != nullptr) {
        fields += "\"name\":" + jsonString(std::wstring(name, SysStringLen(name)));
        SysFreeString(name);
    } else {
        fields += "\"name\":null";
    }
    VARIANT role;
    VariantInit(&role);
    if (object->get_accRole(self, &role) == S_OK && role.vt == VT_I4) {
        wchar_t text[128] = {};
        GetRoleTextW(static_cast<DWORD>(role.lVal), text, 128);
        fields += ",\"role\":" + std::to_string(role.lVal) + ",\"roleText\":" + jsonString(text);
    } else {
        fields += ",\"role\":null";
    }
    VariantClear(&role);
    return fields;
}

void printChildWindows(HWND window) {
    for (HWND child : childrenOf(window)) {
        ComRef<IAccessible> object;
        std::string line = "{" + windowFields(child) + ",";
        const HRESULT found = AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT),
                                                         __uuidof(IAccessible),
                                                         reinterpret_cast<void**>(object.out()));
        if (found == S_OK && object) {
            line += nameAndRole(object.get(), CHILDID_SELF);
        } else {
            line += "\"name\":null,\"role\":null,\"error\":" +
                    std::to_string(static_cast<unsigned long>(found));
        }
        printLine(line + "}");
    }
}

void printAccessibleChildren(HWND window) {
    ComRef<IAccessible> client;
    if (AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(client.out())) != S_OK ||
        !client) {
        return;
    }
    LONG count = 0;
    if (client->get_accChildCount(&count) != S_OK || count <= 0) {
        return;
    }
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    LONG obtained = 0;
    if (AccessibleChildren(client.get(), 0, count, children.data(), &obtained) != S_OK) {
        return;
    }
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        std::string line = "{\"element\":" + std::to_string(i) + ",";
        if (child.vt == VT_I4) {
            line += nameAndRole(client.get(), child.lVal);
        } else if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
            ComRef<IAccessible> element;
            if (child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                               reinterpret_cast<void**>(element.out())) == S_OK &&
                element) {
                line += nameAndRole(element.get(), CHILDID_SELF);
            } else {
                line += "\"name\":null,\"role\":null";
            }
        } else {
            line += "\"name\":null,\"role\":null";
        }
        VariantClear(&child);
        printLine(line + "}");
    }
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc < 2) {
        return 2;
    }
    HWND window = FindWindowW(nullptr, argv[1]);
    if (window == nullptr || !IsWindowVisible(window)) {
        return 2;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return 3;
    }
    printChildWindows(window);
    printAccessibleChildren(window);
    CoUninitialize();
    return 0;
}
