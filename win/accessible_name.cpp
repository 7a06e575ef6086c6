// SPDX-License-Identifier: MIT
#include "win/accessible_name.h"

#include <atomic>
#include <commctrl.h>
#include <memory>
#include <ole2.h>
#include <oleacc.h>

namespace gradix::win {

namespace {

// Gives a control the name, and optionally the role, that screen readers announce.
// setAccessibleName keeps both in a heap-allocated Naming, which the subclass procedure and a
// window property both point to, so a later call can find it and change it in place. When a client
// asks for the control's accessible object, namedProc wraps the system's standard one in a
// NamedAccessible, which answers for name and role and forwards the other accessibility calls. The
// Naming lives until the control's WM_NCDESTROY.
constexpr UINT_PTR subclassId = 0x6E616D65; // "name"
// The control's naming, for a later rename.
constexpr wchar_t namingProperty[] = L"gradix.accessibleName";

// What Active Accessibility brings (oleacc.dll, with the BSTRs of
// oleaut32.dll), looked up when a screen reader first asks: the program
// itself links only the libraries every Windows has loaded anyway.
struct Oleacc {
    using CreateStd = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
    using Lresult = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
    using AllocString = BSTR(WINAPI*)(const OLECHAR*, UINT);
    CreateStd createStdAccessibleObject = nullptr;
    Lresult lresultFromObject = nullptr;
    AllocString sysAllocStringLen = nullptr;

    // All three functions are needed to build and return an object. If one is missing, namedProc
    // leaves the request to the control's default handling.
    bool loaded() const {
        return createStdAccessibleObject && lresultFromObject && sysAllocStringLen;
    }
};

// A module that failed to load gives a null function here, so loaded() covers missing libraries
// and missing functions alike.
template <typename Function> Function lookUp(HMODULE module, const char* name) {
    const FARPROC found = module ? GetProcAddress(module, name) : nullptr;
    // Through void (*)(): a cast between unrelated function types warns.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

const Oleacc& oleacc() {
    // The static is initialised once, at the first call, and a failed lookup is kept too, not
    // retried. The modules are not freed, so the pointers stay valid.
    static const Oleacc functions = [] {
        Oleacc f;
        const HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
        const HMODULE oleaut = LoadLibraryW(L"oleaut32.dll");
        f.createStdAccessibleObject =
            lookUp<Oleacc::CreateStd>(oleacc, "CreateStdAccessibleObject");
        f.lresultFromObject = lookUp<Oleacc::Lresult>(oleacc, "LresultFromObject");
        f.sysAllocStringLen = lookUp<Oleacc::AllocString>(oleaut, "SysAllocStringLen");
        return f;
    }();
    return functions;
}

struct Naming {
    std::wstring name;
    // 0 means that the system's own role for the control is kept.
    LONG role = 0;
};

// COM interfaces have no virtual destructor: an object ends itself in
// Release, never through a pointer to its interface.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The system's own client object of a control, with the name (and role) it
// is given here; everything else is the system's.
class NamedAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to `standard` without another AddRef; the destructor
    // releases it. The naming is a copy, so an object that a client still holds survives the
    // deletion of the control's Naming, but keeps its old name after a rename.
    NamedAccessible(IAccessible* standard, Naming naming)
        : standard_(standard), naming_(std::move(naming)) {}
    NamedAccessible(const NamedAccessible&) = delete;
    NamedAccessible& operator=(const NamedAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out == nullptr)
            return E_POINTER;
        // These three must lead back to this wrapper: from the system's object the client would
        // get the system's name.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
            iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            // The pointer handed out carries a reference of its own, which the client releases.
            AddRef();
            return S_OK;
        }
        // IEnumVARIANT, IOleWindow and the rest come from the system's object.
        return standard_->QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the member is gone once the object has deleted
        // itself.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argument) override {
        return standard_->Invoke(id, iid, locale, flags, params, result, exception, argument);
    }

    // IAccessible: the name and the role of the control itself are ours.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // Other child ids mean parts inside the control, which the system's object names itself.
        if (!isSelf(child))
            return standard_->get_accName(child, name);
        if (name == nullptr)
            return E_POINTER;
        *name =
            oleacc().sysAllocStringLen(naming_.name.data(), static_cast<UINT>(naming_.name.size()));
        // The caller owns the new string and frees it. A null result means that the allocation
        // failed, even for an empty name, which would still give a non-null BSTR.
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        // With no role of our own, the system's object answers for the control as well as for its
        // parts.
        if (!isSelf(child) || naming_.role == 0)
            return standard_->get_accRole(child, role);
        if (role == nullptr)
            return E_POINTER;
        role->vt = VT_I4;
        role->lVal = naming_.role;
        return S_OK;
    }

    // From here on the calls go straight to the system's object, arguments and result unchanged.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    // Private, so that the object can't live on the stack or be deleted from outside; Release is
    // the way to end it.
    ~NamedAccessible() { standard_->Release(); }

    // The type has to be checked before lVal is read, since a VARIANT of another type holds
    // something else there.
    static bool isSelf(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }

    IAccessible* standard_;
    Naming naming_;
    // Starts at 1 for the creator, so namedProc must call Release once when it is done.
    std::atomic<ULONG> references_{1};
};

#pragma GCC diagnostic pop

// `data` is the Naming that setAccessibleName passed when it installed this procedure.
LRESULT CALLBACK namedProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR data) {
    auto* naming = reinterpret_cast<Naming*>(data);
    // OBJID_CLIENT is a negative 32-bit number (-4). In 64-bit code lParam may arrive as
    // 0xFFFFFFFC without sign extension, so it is cut to LONG before the comparison. oleacc()
    // comes last in the condition, so the libraries are loaded only for a request that needs them.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT && oleacc().loaded()) {
        IAccessible* standard = nullptr;
        // If the system can't make its object, the message falls through to DefSubclassProc and
        // the control answers without our name.
        if (SUCCEEDED(oleacc().createStdAccessibleObject(control, OBJID_CLIENT,
                                                         __uuidof(IAccessible),
                                                         reinterpret_cast<void**>(&standard))) &&
            standard != nullptr) {
            auto* named = new NamedAccessible(standard, *naming);
            const LRESULT result = oleacc().lresultFromObject(__uuidof(IAccessible), wParam, named);
            // Gives up the creator's reference. LresultFromObject takes the references it needs,
            // so the object lives on for the client, or ends here if the call failed.
            named->Release();
            return result;
        }
    }
    // The last message a window gets: nothing asks for the naming after this. The subclass and the
    // property go first, so that neither is left pointing to freed memory.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, namedProc, subclassId);
        RemovePropW(control, namingProperty);
        delete naming;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

} // namespace

// The first call for a control subclasses it; later calls find the Naming through the property and
// only update it.
void setAccessibleName(HWND control, const std::wstring& name, LONG role) {
    if (auto* naming = static_cast<Naming*>(GetPropW(control, namingProperty))) {
        // An unchanged name and role return here, so screen readers get no needless event.
        if (naming->name == name && naming->role == role)
            return;
        // Changed in place, because the subclass procedure holds the same pointer.
        naming->name = name;
        naming->role = role;
    } else {
        auto made = std::make_unique<Naming>(Naming{name, role});
        // If subclassing fails, the unique_ptr frees the Naming and the control is left as it was,
        // with no event sent.
        if (!SetWindowSubclass(control, namedProc, subclassId,
                               reinterpret_cast<DWORD_PTR>(made.get())))
            return;
        SetPropW(control, namingProperty, made.release()); // freed at WM_NCDESTROY
    }
    // Tells screen readers to ask for the name again, as they may have read the old one already.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace gradix::win
