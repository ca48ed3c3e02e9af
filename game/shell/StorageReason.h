#pragma once
// Why a file of the player could not be written, in the player's words: the
// string-table label of the reason behind a system error (errno), for the
// messages that tell the player that something was not kept.
//   ENOSPC                     "storagefull"    the disk is full
//   EFBIG, EDQUOT              "storagelimit"   a limit on file size or space
//   EACCES, EPERM, EROFS       "storagedenied"  no permission to write there
//   ENOTDIR, EEXIST            "storageblocked" a file stands in the folder's way
//   anything else              "storageerror"   the disk reported an error
const char* StorageReasonLabel(int error);
