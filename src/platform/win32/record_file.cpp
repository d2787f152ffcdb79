#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "core/ascii.h"
#include "platform/file_record.h"
#include "platform/win32/wide_text.h"

namespace tolvandrick {
namespace {

constexpr const wchar_t* kRecordName = L"WorkingFiles.record";
constexpr const wchar_t* kNewRecordName = L"WorkingFiles.record.new";
// The lock is held for one read and one write of a small file: a copy that does not get it in
// this time is stuck, and the record is left as it is.
constexpr DWORD kLockMilliseconds = 2000;
constexpr DWORD kLockPauseMilliseconds = 10;
constexpr const wchar_t* kBelowProfile[] = {L"\\Application Data", L"\\Vantoq", L"\\Tolvandrick"};
static_assert(std::size(kBelowProfile) == record::kDataDirectoryFolders);
constexpr DWORD kSharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::optional<std::wstring> wideName(std::string_view programName) {
    if (programName.empty() || programName.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    return win32::cp936ToWide(programName);
}

// The record keeps a folder's path as UTF-8, which holds every character of a Windows name.
std::string utf8Of(const std::wstring& wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                            size, nullptr, nullptr);
    }
    return out;
}

std::wstring wideOfUtf8(std::string_view utf8) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(),
                            size);
    }
    return out;
}

record::Identity identityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {static_cast<std::uint64_t>(info.dwVolumeSerialNumber) + 1,
            static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

// The name of the object a run holds, made of its process number and the time it started.
std::string runningName(const record::Process& process) {
    char name[96];
    std::snprintf(name, sizeof name, "Local\\Tolvandrick-run-%llu-%llx",
                  static_cast<unsigned long long>(process.id),
                  static_cast<unsigned long long>(process.started));
    return name;
}

std::uint64_t creationOf(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return static_cast<std::uint64_t>(created.dwHighDateTime) << 32 | created.dwLowDateTime;
}

// The data directory, and how many of its folders, counted from it up, this call made.
struct Place {
    std::wstring folder;
    std::size_t made = 0;
};

// %USERPROFILE% expanded as the interpreter expands it; empty where there is no such variable.
std::wstring profileFolder() {
    const DWORD length = ExpandEnvironmentStringsW(L"%USERPROFILE%", nullptr, 0);
    std::wstring folder(length, L'\0');
    if (length == 0 || ExpandEnvironmentStringsW(L"%USERPROFILE%", folder.data(), length) == 0) {
        return {};
    }
    folder.resize(length - 1);
    if (folder.empty() || folder.front() == L'%') return {};  // no such variable
    return folder;
}

// Each folder made when missing and makePlace.
Place placeOfRecord(bool makePlace) {
    Place place;
    std::wstring folder = profileFolder();
    if (folder.empty()) return place;
    for (std::size_t i = 0; i < std::size(kBelowProfile); ++i) {
        folder += kBelowProfile[i];
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            if (!makePlace || !CreateDirectoryW(folder.c_str(), nullptr)) return {};
            if (place.made == 0) place.made = std::size(kBelowProfile) - i;
        } else if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return {};
        }
    }
    place.folder = folder;
    return place;
}

// The folders of the data directory's path that runs made only to hold the record, from the
// data directory up, each only while it is empty and a folder of its own (RemoveDirectoryW
// removes no folder that holds anything, but would remove a junction put in its place).
void removeFoldersMade(std::wstring folder, std::size_t count) {
    for (std::size_t i = 0; i < count && i < std::size(kBelowProfile); ++i) {
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !RemoveDirectoryW(folder.c_str())) {
            return;
        }
        folder.resize(folder.rfind(L'\\'));
    }
}

// The name of the record's lock: the profile folder's volume and file index, which are the same
// however the folder is spelled (another letter case, a short name, a subst drive), so that every
// copy of the user's, whatever its %USERPROFILE% says, takes the same one. Nothing where the
// folder cannot be asked.
std::string lockName() {
    const std::wstring profile = profileFolder();
    if (profile.empty()) return {};
    HANDLE folder = CreateFileW(profile.c_str(), 0, kSharing, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(folder, &info) != 0;
    CloseHandle(folder);
    if (!known) return {};
    char name[80];
    std::snprintf(name, sizeof name, "Local\\Tolvandrick-record-%08lx-%08lx%08lx",
                  static_cast<unsigned long>(info.dwVolumeSerialNumber),
                  static_cast<unsigned long>(info.nFileIndexHigh),
                  static_cast<unsigned long>(info.nFileIndexLow));
    return name;
}

// A named kernel object of the profile folder's, made for the moment it is held, so that no lock
// file stays beside the record and the system lets it go with a process that ends while holding
// it (whose record is whole all the same: it is only ever replaced whole). A copy run elevated
// may be refused the object another copy made for the moment it holds it: it tries again.
class RecordLock {
  public:
    RecordLock() {
        const std::string name = lockName();
        if (name.empty()) return;
        for (DWORD waited = 0; waited < kLockMilliseconds; waited += kLockPauseMilliseconds) {
            mutex_ = CreateMutexA(nullptr, FALSE, name.c_str());
            if (mutex_ != nullptr) break;
            if (GetLastError() != ERROR_ACCESS_DENIED) return;
            Sleep(kLockPauseMilliseconds);
        }
        if (mutex_ == nullptr) return;
        const DWORD waited = WaitForSingleObject(mutex_, kLockMilliseconds);
        held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    ~RecordLock() {
        if (held_) ReleaseMutex(mutex_);
        if (mutex_ != nullptr) CloseHandle(mutex_);
    }
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;
    bool held() const { return held_; }

  private:
    HANDLE mutex_ = nullptr;
    bool held_ = false;
};

std::optional<std::string> contentOf(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, kSharing, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return std::string();
        return std::nullopt;
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h, buffer, sizeof buffer, &got, nullptr)) {
            CloseHandle(h);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    CloseHandle(h);
    return bytes;
}

bool replaceRecord(const std::wstring& folder, std::string_view bytes) {
    const std::wstring fresh = folder + L"\\" + kNewRecordName;
    HANDLE h = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool whole = true;
    for (std::size_t done = 0; whole && done < bytes.size();) {
        DWORD wrote = 0;
        const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        whole = WriteFile(h, bytes.data() + done, asked, &wrote, nullptr) && wrote > 0;
        done += wrote;
    }
    whole = whole && FlushFileBuffers(h);
    whole = CloseHandle(h) && whole;
    whole = whole && MoveFileExW(fresh.c_str(), (folder + L"\\" + kRecordName).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!whole) DeleteFileW(fresh.c_str());
    return whole;
}

// A file that is no link, opened without following one.
HANDLE openPlainFile(const std::wstring& name, DWORD access) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h = CreateFileW(name.c_str(), access, kSharing, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

// The last name as the folder spells it; a name with a wildcard names no one file.
std::optional<std::wstring> spellingOnDisk(const std::wstring& name) {
    if (name.find_first_of(L"*?") != std::wstring::npos) return std::nullopt;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(name.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(search);
    return std::wstring(found.cFileName);
}

std::wstring pathIn(std::string_view folderPath, std::string_view name) {
    const std::optional<std::wstring> wide = wideName(name);
    if (!wide || folderPath.empty()) return {};
    std::wstring path = wideOfUtf8(folderPath);
    if (path.back() != L'\\') path += L'\\';
    return path + *wide;
}

}  // namespace

// A run is known to run by a named object that it holds from its first question to its end,
// which the system takes away with the process: asking for it touches no other process.
record::Process hostThisProcess() {
    static const record::Process me = [] {
        const record::Process process{GetCurrentProcessId(), creationOf(GetCurrentProcess())};
        CreateMutexA(nullptr, FALSE, runningName(process).c_str());  // held to the end
        return process;
    }();
    return me;
}

bool hostProcessRuns(const record::Process& process) {
    if (process.id == 0) return false;
    HANDLE held = OpenMutexA(SYNCHRONIZE, FALSE, runningName(process).c_str());
    if (held == nullptr) return false;
    CloseHandle(held);
    return true;
}

FolderFacts hostWorkingFolderFacts() {
    FolderFacts facts;
    HANDLE folder =
        CreateFileW(L".", 0, kSharing, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileInformationByHandle(folder, &info)) facts.identity = identityOf(info);
        CloseHandle(folder);
    }
    const DWORD room = GetCurrentDirectoryW(0, nullptr);
    std::wstring path(room, L'\0');
    const DWORD length = room == 0 ? 0 : GetCurrentDirectoryW(room, path.data());
    if (length > 0 && length < room) {
        path.resize(length);
        facts.path = utf8Of(path);
    }
    return facts;
}

std::optional<FileFacts> hostPlainFileFacts(std::string_view programName) {
    const std::optional<std::wstring> wide = wideName(programName);
    if (!wide) return std::nullopt;
    HANDLE h = openPlainFile(*wide, 0);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!known) return std::nullopt;
    FileFacts facts;
    facts.identity = identityOf(info);
    facts.size = static_cast<std::uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    const std::optional<std::wstring> spelled = spellingOnDisk(*wide);
    facts.exactName = spelled ? win32::wideToCp936Shown(*spelled) : std::string(programName);
    return facts;
}

std::vector<std::string> hostSpellingsOf(std::string_view programName) {
    const std::optional<std::wstring> wide = wideName(programName);
    if (!wide || GetFileAttributesW(wide->c_str()) == INVALID_FILE_ATTRIBUTES) return {};
    const std::optional<std::wstring> spelled = spellingOnDisk(*wide);
    return {spelled ? win32::wideToCp936Shown(*spelled) : std::string(programName)};
}

std::optional<std::uint64_t> hostFileDigest(std::string_view programName) {
    const std::optional<std::wstring> wide = wideName(programName);
    if (!wide) return std::nullopt;
    HANDLE h = openPlainFile(*wide, GENERIC_READ);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    record::Digest digest;
    std::vector<char> buffer(65536);
    bool read = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
            read = false;
            break;
        }
        if (got == 0) break;
        digest.add(std::string_view(buffer.data(), got));
    }
    CloseHandle(h);
    if (!read) return std::nullopt;
    return digest.value();
}

std::string hostNameOnDisk(std::string_view programName) {
    std::string_view last = programName;
    const std::size_t separator = last.find_last_of("\\/");
    if (separator != std::string_view::npos) last = last.substr(separator + 1);
    const std::optional<std::wstring> wide = wideName(programName);
    if (!wide) return std::string(last);
    const std::optional<std::wstring> spelled = spellingOnDisk(*wide);
    return spelled ? win32::wideToCp936Shown(*spelled) : std::string(last);
}

bool hostEntryIn(std::string_view folderPath, std::string_view name) {
    const std::wstring path = pathIn(folderPath, name);
    return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void hostRemovePlainFileIn(std::string_view folderPath, std::string_view name) {
    const std::wstring path = pathIn(folderPath, name);
    if (path.empty()) return;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        DeleteFileW(path.c_str());
    }
}

namespace {

// Under the lock, the folders found and made first: the record changed, or, once it holds no
// entry, removed with the folders runs made only to hold it (foldersMade, where given, in place
// of what the record says).
bool updateRecord(const std::function<std::string(std::string_view)>& change, bool makePlace,
                  std::optional<std::size_t> foldersMade) {
    const RecordLock lock;
    if (!lock.held()) return false;
    const Place place = placeOfRecord(makePlace);
    if (place.folder.empty()) return false;
    const std::wstring path = place.folder + L"\\" + kRecordName;
    const std::optional<std::string> current = contentOf(path);
    if (!current) {
        removeFoldersMade(place.folder, place.made);
        return false;
    }
    const std::size_t made =
        foldersMade.value_or(std::max(record::foldersMade(*current), place.made));
    const std::string next = change(*current);
    if (record::parse(next).empty()) {
        if (!DeleteFileW(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
        DeleteFileW((place.folder + L"\\" + kNewRecordName).c_str());  // a kill's, mid-write
        removeFoldersMade(place.folder, made);
        return true;
    }
    const std::string written = record::withFoldersMade(next, made);
    if (written == *current) return true;
    return replaceRecord(place.folder, written);
}

}  // namespace

bool hostUpdateRecord(const std::function<std::string(std::string_view)>& change, bool makePlace) {
    return updateRecord(change, makePlace, std::nullopt);
}

void hostKeepRecordFolders() {
    updateRecord([](std::string_view current) { return std::string(current); }, false, 0);
}

std::optional<std::string> hostReadRecord() {
    const RecordLock lock;
    if (!lock.held()) return std::nullopt;
    const std::wstring folder = placeOfRecord(false).folder;
    if (folder.empty()) return std::nullopt;
    return contentOf(folder + L"\\" + kRecordName);
}

}  // namespace tolvandrick
