/*
 * Wraps one C stream and turns each failed operation into a numbered runtime error. An open sets
 * the stream, its name and its direction; reads and writes check that the stream is open and then
 * that the direction fits. fail() does not return, so the code after a check relies on it having
 * passed. The reading methods share one position and can be mixed.
 */
#include "exec/text_file.h"

#include <cerrno>

#include "core/program_exit.h"
#include "platform/files.h"

namespace tolvandrick {
namespace {

constexpr int kCtrlZ = 26;

int numberForErrno(int error, int fallback) {
    switch (error) {
        case ENOENT:
            return ioerror::kFileNotFound;
        case ENOTDIR:
            return ioerror::kPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case EEXIST:
            return ioerror::kAccessDenied;
        case EMFILE:
        case ENFILE:
            return ioerror::kTooManyOpenFiles;
        case ENOSPC:  // also where a file cannot even be made
            return ioerror::kDiskWrite;
        default:
            return fallback;
    }
}

}  // namespace

// Closes without a report: a writer that must know its bytes reached the file has to call close()
// itself.
TextFile::~TextFile() {
    if (file_) std::fclose(file_);
}

void TextFile::fail(int number, Failed what) const {
    runtimeError(number, what, name_.empty() ? std::string() : hostShownPath(name_));
}

void TextFile::openForReading(std::string_view name) {
    if (file_) close();
    name_ = std::string(name);
    // Cleared so that an older error is not reported: if the open fails without setting errno, the
    // zero leads to the fallback number.
    errno = 0;
    file_ = hostOpenFile(name, FileUse::kReading);
    if (!file_) fail(numberForErrno(errno, ioerror::kFileNotFound), Failed::kOpen);
    writing_ = false;
}

void TextFile::openForWriting(std::string_view name) {
    if (file_) close();
    name_ = std::string(name);
    errno = 0;
    file_ = hostOpenFile(name, FileUse::kWriting);
    if (!file_) fail(numberForErrno(errno, ioerror::kAccessDenied), Failed::kCreate);
    writing_ = true;
}

void TextFile::close() {
    if (!file_) fail(ioerror::kFileNotOpen, Failed::kNotOpen);
    std::FILE* f = file_;
    // Given up before anything can fail, so that neither the destructor nor a second close()
    // closes the same stream again.
    file_ = nullptr;
    errno = 0;
    // Flushed here rather than by fclose: a C library may report a flush it does itself as a
    // close that worked (Wine's msvcrt does, on a full disk), and the file would pass for whole.
    bool writeFailed = writing_ && (std::fflush(f) != 0 || std::ferror(f));
    const int error = errno;
    // fclose stands first in the test so that the stream is closed even after a failed flush. It
    // may change errno, so the flush's error, the earlier cause, is put back for the report.
    if (std::fclose(f) != 0 || writeFailed) {
        if (writeFailed) errno = error;
        fail(writing_ ? numberForErrno(errno, ioerror::kDiskWrite) : ioerror::kDiskRead,
             Failed::kClose);
    }
}

int TextFile::peekByte() {
    int c = std::getc(file_);
    if (c == EOF) {
        if (std::ferror(file_)) fail(ioerror::kDiskRead, Failed::kRead);
        return EOF;
    }
    // One byte of push-back is all that C guarantees, so a peeked byte must be read before another
    // is pushed back.
    std::ungetc(c, file_);
    return c;
}

bool TextFile::atEnd() {
    if (!file_) fail(ioerror::kFileNotOpen, Failed::kNotOpen);
    if (writing_) fail(ioerror::kNotOpenForInput, Failed::kNotOpenForReading);
    int c = peekByte();
    return c == EOF || c == kCtrlZ;
}

Str TextFile::readLine() {
    return Str(readLongLine(Str::capacity()));
}

std::string TextFile::readLongLine(std::size_t limit) {
    if (!file_) fail(ioerror::kFileNotOpen, Failed::kNotOpen);
    if (writing_) fail(ioerror::kNotOpenForInput, Failed::kNotOpenForReading);
    std::string text;
    lastLineCut_ = false;
    for (;;) {
        int c = std::getc(file_);
        if (c == EOF) {
            if (std::ferror(file_)) fail(ioerror::kDiskRead, Failed::kRead);
            break;
        }
        if (c == kCtrlZ) {
            std::ungetc(c, file_);  // stays, so the file reads as ended from here on
            break;
        }
        if (c == '\n') break;
        if (c == '\r') {
            // In "A", CR, LF, "B" the LF is taken too and the next line is "B"; after a lone CR
            // the "B" is only peeked at and stays.
            if (peekByte() == '\n') std::getc(file_);
            break;
        }
        // With a limit of 3, "ABCDE" gives "ABC" and sets lastLineCut_; D and E are still
        // consumed, so the next read starts at the next line.
        if (text.size() < limit) {
            text.push_back(static_cast<char>(c));
        } else {
            lastLineCut_ = true;
        }
    }
    // A blank line and the end of the file both give an empty string; atEnd(), asked beforehand,
    // tells them apart.
    return text;
}

int TextFile::readByte() {
    if (!file_) fail(ioerror::kFileNotOpen, Failed::kNotOpen);
    if (writing_) fail(ioerror::kNotOpenForInput, Failed::kNotOpenForReading);
    int c = std::getc(file_);
    if (c == EOF && std::ferror(file_)) fail(ioerror::kDiskRead, Failed::kRead);
    return c == EOF ? -1 : c;
}

void TextFile::write(std::string_view text) {
    if (!file_) fail(ioerror::kFileNotOpen, Failed::kNotOpen);
    if (!writing_) fail(ioerror::kNotOpenForOutput, Failed::kNotOpenForWriting);
    errno = 0;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        fail(numberForErrno(errno, ioerror::kDiskWrite), Failed::kWrite);
    }
}

void TextFile::writeLine(std::string_view text) {
    write(text);
    write("\r\n");
}

}  // namespace tolvandrick
