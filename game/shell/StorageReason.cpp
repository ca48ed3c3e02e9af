/*
 * Maps an errno value to a string-table label that explains a failed write; any error not listed,
 * zero included, gets the generic label.
 */
#include "game/shell/StorageReason.h"

#include <cerrno>

const char* StorageReasonLabel(int error) {
    switch (error) {
        case ENOSPC:
            return "storagefull";
        case EFBIG:
        case EDQUOT:
            return "storagelimit";
        case EACCES:
        case EPERM:
        case EROFS:
            return "storagedenied";
        case ENOTDIR:
        case EEXIST:
            return "storageblocked";
        default:
            return "storageerror";
    }
}
