#pragma once
// The network and archive operations of the application's static helper class: requests to the
// maker's web service, the public lookups, the two archive forms and mail.
//
// Request and packing tasks leave their outcome in `executedRequestResponce`; a caller clears it,
// starts one task, waits for it and reads it. One task at a time.

#include "engine/core/ClassWideState.h"

#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "engine/core/Task.h"
#include "net/DirectoryStream.h"
#include "net/ZipArchive.h"

namespace forgeon::net {

class NetCommon {
public:
    using ProgressDelegate = forgeon::net::DirectoryStream::ProgressDelegate;
    // Bytes done of bytes in all, told while an archive is packed or a file is uploaded; it never
    // changes the task's outcome text.
    using TransferProgress = forgeon::net::ZipArchive::Progress;

    // Outcome of the latest request or packing task; empty when the program starts.
    static engine::ClassWide<std::string> executedRequestResponce;

    // ---- web service requests ----
    // Untimed registration post to "playersData.php".
    static engine::Task insertNewPlayer(std::string _name, std::string _eMail, std::string _country,
                                        std::string _uniqueID, std::string _password, std::string _coins,
                                        std::string _platform, std::string _avatarFile);
    // Time-limited (10 s of game time) post to "gameDataAccess.php".
    static engine::Task insertCompiledGameRequest(std::string playerName, std::string gameName, std::string uniqueId,
                                                  std::string eMail, std::string description,
                                                  std::string dataFileName);
    // Time-limited multipart post of a whole local file to "UploadBinaryFile.php"; `progress`
    // hears the bytes sent once per frame while the body goes out.
    static engine::Task UploadFile(std::string fileAndPathToUpload, std::string _name, TransferProgress progress = {});
    // Untimed lookup; stores the country code ("XX" when unknown) under "countryCode".
    static engine::Task GetCountryCodeViaIP();
    // Blocking: the device's public address, or "0.0.0.0".
    static std::string LocalIPAddress();
    // Blocking: the mail switch file's whole content, or "0".
    static std::string checkIfSendEMailToKel();
    // Blocking: fetches `name` from the service's archive folder into the data folder as
    // `saveName`/`saveName`.zip. False (logged) when the names are not bare file names or the
    // download fails; an earlier file of that name is then left as it was.
    static bool downloadFileFromWeb(const std::string& name, const std::string& saveName);

    // ---- archives ----
    // Zips the files directly in `_path` into `_path`/`sOutFile`: "*OK*" or "FAIL : " + reason.
    // `progress` hears the files' bytes as they are packed (all within the task's first step).
    static engine::Task CompressZip(std::string _path, std::string sOutFile, TransferProgress progress = {});
    // Unpacks and gathers a game below `_pathFolderToWrite`; true when a complete game was found.
    static bool DecompressZip(const std::string& _pathFileToDecompress, const std::string& _pathFolderToWrite);
    // Writes the directory stream of `_path` into the data folder as `sOutFile`.
    static engine::Task Compress(std::string _path, std::string sOutFile);
    static engine::Status DecompressToDirectory(const std::string& sCompressedFile, const std::string& sDir,
                                                const ProgressDelegate& progress = {});
    static engine::Status CompressFile(const std::string& sDir, const std::string& sRelativePath, gzFile stream);
    // False at the end of the stream or on an error (`status` tells which).
    static bool DecompressFile(const std::string& sDir, gzFile stream, const ProgressDelegate& progress,
                               engine::Status* status = nullptr);

    // The work of the packing tasks, for callers that are not tasks.
    static std::string compressZipNow(const std::string& path, const std::string& outFile,
                                      const TransferProgress& progress = {});
    static std::string compressNow(const std::string& path, const std::string& outFile);

    // ---- mail ----
    // Opens "mailto:" + email + "?subject=...&body=..." through the platform.
    static void SendEmailByOpenURL(const std::string& email, const std::string& subject, const std::string& body);
    static std::string MyEscapeURL(const std::string& url);
    // Blocking SMTP send; true when sent or suppressed by the switch.
    static bool sendEMail(const std::string& mailTo, const std::string& subject, const std::string& body);

    // Address of a script or file in the service folder.
    static std::string serviceUrl(const std::string& script);

    // Clears the shared state (tests).
};

}  // namespace forgeon::net
