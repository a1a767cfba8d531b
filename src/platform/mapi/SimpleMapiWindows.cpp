// MAPISendMail on Windows: the system's Simple MAPI library, loaded on first use.
#include "platform/mapi/SimpleMapi.h"

#include <windows.h>

namespace {

using SendMailFunction = ULONG(WINAPI *)(ULONG_PTR, ULONG_PTR, MapiMessage *, ULONG, ULONG);

// Simple MAPI counts as installed when HKLM\SOFTWARE\Microsoft\Windows Messaging Subsystem
// holds the string value MAPI = "1"; without it MAPI32.DLL may be a stub that asks the user.
bool simpleMapiInstalled()
{
    wchar_t value[8] = {};
    DWORD size = sizeof(value);
    const LSTATUS status = RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows Messaging Subsystem",
                                        L"MAPI", RRF_RT_REG_SZ, nullptr, value, &size);
    return status == ERROR_SUCCESS && lstrcmpW(value, L"1") == 0;
}

// Loaded on the first call that finds Simple MAPI registered; the library then stays loaded
// until the program ends. Until then every call asks the registry again.
SendMailFunction sendMailFunction()
{
    static SendMailFunction function = nullptr;
    if (function == nullptr && simpleMapiInstalled()) {
        if (HMODULE library = LoadLibraryW(L"MAPI32.DLL")) {
            // Through a function type without parameters: FARPROC is no type of the real one.
            function = reinterpret_cast<SendMailFunction>(
                reinterpret_cast<void (*)()>(GetProcAddress(library, "MAPISendMail")));
            if (function == nullptr)
                FreeLibrary(library);
        }
    }
    return function;
}

} // namespace

std::uint32_t MAPISendMail(std::uintptr_t lhSession, std::uintptr_t ulUIParam, MapiMessage *lpMessage,
                           std::uint32_t flFlags, std::uint32_t ulReserved, const QString &,
                           const std::function<bool()> &)
{
    const SendMailFunction function = sendMailFunction();
    if (function == nullptr)
        return MAPI_USER_ABORT;
    return function(lhSession, ulUIParam, lpMessage, flFlags, ulReserved);
}
