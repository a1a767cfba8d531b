#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// Simple MAPI as the program uses it: the three records, the flags and result codes under
// their published names and values, and MAPISendMail. The layout matches the 32/64-bit
// Windows ABI (ULONG is 32 bits there, texts are zero-terminated ANSI strings), so on Windows
// the records go to MAPI32.DLL unchanged. Elsewhere the same call hands the mail to the
// system's sendmail program.

struct MapiRecipDesc
{
    std::uint32_t ulReserved = 0;
    std::uint32_t ulRecipClass = 0;   // MAPI_ORIG, MAPI_TO, MAPI_CC or MAPI_BCC
    char *lpszName = nullptr;
    char *lpszAddress = nullptr;
    std::uint32_t ulEIDSize = 0;
    void *lpEntryID = nullptr;
};

struct MapiFileDesc
{
    std::uint32_t ulReserved = 0;
    std::uint32_t flFlags = 0;
    std::uint32_t nPosition = 0;      // 0xFFFFFFFF: the mail program places the attachment
    char *lpszPathName = nullptr;
    char *lpszFileName = nullptr;
    void *lpFileType = nullptr;
};

struct MapiMessage
{
    std::uint32_t ulReserved = 0;
    char *lpszSubject = nullptr;
    char *lpszNoteText = nullptr;
    char *lpszMessageType = nullptr;
    char *lpszDateReceived = nullptr;
    char *lpszConversationID = nullptr;
    std::uint32_t flFlags = 0;        // MAPI_RECEIPT_REQUESTED asks for a read receipt
    MapiRecipDesc *lpOriginator = nullptr;
    std::uint32_t nRecipCount = 0;
    MapiRecipDesc *lpRecips = nullptr;
    std::uint32_t nFileCount = 0;
    MapiFileDesc *lpFiles = nullptr;
};

// Recipient classes.
inline constexpr std::uint32_t MAPI_ORIG = 0;
inline constexpr std::uint32_t MAPI_TO = 1;
inline constexpr std::uint32_t MAPI_CC = 2;
inline constexpr std::uint32_t MAPI_BCC = 3;

// Flags of the call.
inline constexpr std::uint32_t MAPI_LOGON_UI = 0x00000001;
inline constexpr std::uint32_t MAPI_NEW_SESSION = 0x00000002;
inline constexpr std::uint32_t MAPI_DIALOG = 0x00000008;

// Flags of the message record.
inline constexpr std::uint32_t MAPI_UNREAD = 0x00000001;
inline constexpr std::uint32_t MAPI_RECEIPT_REQUESTED = 0x00000002;
inline constexpr std::uint32_t MAPI_SENT = 0x00000004;

// Result codes.
inline constexpr std::uint32_t SUCCESS_SUCCESS = 0;
inline constexpr std::uint32_t MAPI_USER_ABORT = 1;
inline constexpr std::uint32_t MAPI_E_FAILURE = 2;
inline constexpr std::uint32_t MAPI_E_LOGON_FAILURE = 3;
inline constexpr std::uint32_t MAPI_E_DISK_FULL = 4;
inline constexpr std::uint32_t MAPI_E_INSUFFICIENT_MEMORY = 5;
inline constexpr std::uint32_t MAPI_E_ACCESS_DENIED = 6;
inline constexpr std::uint32_t MAPI_E_TOO_MANY_SESSIONS = 8;
inline constexpr std::uint32_t MAPI_E_TOO_MANY_FILES = 9;
inline constexpr std::uint32_t MAPI_E_TOO_MANY_RECIPIENTS = 10;
inline constexpr std::uint32_t MAPI_E_ATTACHMENT_NOT_FOUND = 11;
inline constexpr std::uint32_t MAPI_E_ATTACHMENT_OPEN_FAILURE = 12;
inline constexpr std::uint32_t MAPI_E_ATTACHMENT_WRITE_FAILURE = 13;
inline constexpr std::uint32_t MAPI_E_UNKNOWN_RECIPIENT = 14;
inline constexpr std::uint32_t MAPI_E_BAD_RECIPTYPE = 15;
inline constexpr std::uint32_t MAPI_E_NO_MESSAGES = 16;
inline constexpr std::uint32_t MAPI_E_INVALID_MESSAGE = 17;
inline constexpr std::uint32_t MAPI_E_TEXT_TOO_LARGE = 18;
inline constexpr std::uint32_t MAPI_E_INVALID_SESSION = 19;
inline constexpr std::uint32_t MAPI_E_TYPE_NOT_SUPPORTED = 20;
inline constexpr std::uint32_t MAPI_E_AMBIGUOUS_RECIPIENT = 21;
inline constexpr std::uint32_t MAPI_E_MESSAGE_IN_USE = 22;
inline constexpr std::uint32_t MAPI_E_NETWORK_FAILURE = 23;
inline constexpr std::uint32_t MAPI_E_INVALID_EDITFIELDS = 24;
inline constexpr std::uint32_t MAPI_E_INVALID_RECIPS = 25;
inline constexpr std::uint32_t MAPI_E_NOT_SUPPORTED = 26;

// Hands one mail to the system's standard mail program and returns a result code
// (SUCCESS_SUCCESS when the program took it). lhSession 0 lets the mail program open a
// session for this call only; ulUIParam is the parent window of anything it shows (0: none);
// flFlags without MAPI_LOGON_UI and MAPI_DIALOG shows neither a logon nor a compose window.
// The message and everything it points to stay the caller's.
//
// Windows: MAPI32.DLL, loaded on the first call and only when the registry says Simple MAPI
// is installed; MAPI_USER_ABORT when it is not.
// Elsewhere: the mail is written as an RFC 5322 message (the mail layer's MessageWriter) and
// fed to `sendmail -t -i` on its standard input; no address ever goes on the command line.
// The call runs a local event loop while sendmail works, so the window keeps painting and
// handling input. Codes: MAPI_USER_ABORT no sendmail program; MAPI_E_ATTACHMENT_NOT_FOUND /
// MAPI_E_ATTACHMENT_OPEN_FAILURE attachment missing / unreadable; MAPI_E_UNKNOWN_RECIPIENT a
// recipient address that is not one plain address (control characters, blanks, several
// addresses, a display name) or that sendmail refused with exit code 67 (EX_NOUSER);
// MAPI_E_FAILURE a sender address with control
// characters, and every other failure of sendmail. A sender field without a usable address
// leaves the From line to sendmail, as a MAPI mail program uses its own account.
// `sendmailPath` names the sendmail program to run; empty, /usr/sbin/sendmail, else
// /usr/lib/sendmail (unused on Windows). Once `stopRequested` holds while sendmail works, it
// is ended at once and the call returns MAPI_USER_ABORT (Windows' MAPI cannot be broken off).
[[nodiscard]] std::uint32_t MAPISendMail(std::uintptr_t lhSession, std::uintptr_t ulUIParam,
                                         MapiMessage *lpMessage, std::uint32_t flFlags,
                                         std::uint32_t ulReserved, const QString &sendmailPath = {},
                                         const std::function<bool()> &stopRequested = {});
