#pragma once

#include <string>

#include "tasks/VyrTask.h"

namespace Vyr
{

/// Uploads the files of a folder (log and crash files) one after the other, deleting each one
/// the server accepted.
class UpFileHelper
{
public:
    UpFileHelper() = delete;

    /// Posts every file at the top level of `dir` as the multipart field "file". An answer with
    /// `code` 200 deletes the file; a failed upload is logged and keeps it for a later run. A
    /// file that cannot be read, a name the part header cannot carry or an unreadable answer
    /// fails the task and stops the remaining uploads.
    static VyrTask UpFileWeb(std::string url, std::string dir);
};

}  // namespace Vyr
