// The object file chosen at start-up, kept in memory for the whole run so that the "file"
// choice of the current object can rebuild it.
#pragma once
#include <cstdint>
#include <vector>

struct ObjectFileState {
    std::vector<uint8_t> ObjectFileData;
    uint32_t ObjectFileSize = 0;
    uint8_t ObjectFileKind = 0; // 0 = 3DS (starts with 0x4D4D), 1 = ASC text
};

extern ObjectFileState ObjectFile;

// Takes a file's whole content as the object file (sets the data, the size and the kind).
void SetObjectFileData(std::vector<uint8_t> bytes);

// Builds the current object from ObjectFileData by its kind: count, allocate, load, prepare.
// On refusal (unreadable data, counts out of range, bad indices, no usable geometry) it
// returns false and the current object and its arrays are exactly as before.
bool LoadObjectFromFileData();

// A new object file, read as the one of start-up is: counted, loaded and prepared, and kept as
// the file that the "file" choice rebuilds. On refusal it returns false and the current object
// and the kept file are exactly as before (and `bytes` is left alone).
bool ReplaceObjectFile(std::vector<uint8_t>& bytes);
