// MD5 message digest (RFC 1321) over memory, streams and file ranges.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct Md5Context {
    uint32_t state[4];
    uint64_t count;         // bytes digested so far
    uint8_t buffer[128];    // pending bytes
};

void md5_Init(Md5Context* ctx);
void md5_Update(const void* bytes, size_t len, Md5Context* ctx);
void md5_ProcessBlock(const void* bytes, size_t len, Md5Context* ctx);   // len a multiple of 64
void md5_Final(Md5Context* ctx, uint8_t out[16]);
void md5_ReadDigest(const Md5Context* ctx, uint8_t out[16]);

void md5_Buffer(const void* bytes, size_t len, uint8_t out[16]);
bool md5_FileRange(FILE* f, long start, long length, const void* extra, size_t extraLen, uint8_t out[16]);
bool md5_FileRangeByName(const char* path, long start, long length, const void* extra, size_t extraLen,
                         uint8_t out[16]);
int md5_Stream(FILE* f, uint8_t out[16]);   // 0 ok, 1 read error
