// Blowfish cipher with ECB and CBC forms; blocks are two little-endian 32-bit halves.
#pragma once
#include <cstdint>

struct BlowfishContext {
    uint32_t P[18];
    uint32_t S[4][256];
    uint32_t chainL, chainR;   // chaining value of the bf_*Chain forms
};

// Keys ctx; key null = the default key; keyLen 0 = strlen(key).
void bf_SetKey(BlowfishContext* ctx, const void* key, int keyLen, uint32_t chainL, uint32_t chainR);
BlowfishContext* bf_Init(BlowfishContext* ctx, const void* key, int keyLen, uint32_t chainL, uint32_t chainR);
BlowfishContext* bf_Create(const char* key);   // heap context, null when memory is short
void bf_Destroy(BlowfishContext* ctx);

void bf_EncryptBlock(const BlowfishContext* ctx, uint32_t* left, uint32_t* right);
void bf_DecryptBlock(const BlowfishContext* ctx, uint32_t* left, uint32_t* right);

// n consecutive 8-byte blocks in place.
void bf_EncryptEcb(const BlowfishContext* ctx, void* blocks, uint32_t n);
void bf_DecryptEcb(const BlowfishContext* ctx, void* blocks, uint32_t n);
void bf_EncryptBlocks(const BlowfishContext* ctx, void* blocks, uint32_t n);
void bf_DecryptBlocks(const BlowfishContext* ctx, void* blocks, uint32_t n);

// CBC from an 8-byte iv that is read, never updated.
void bf_EncryptCbc(const BlowfishContext* ctx, void* blocks, uint32_t n, const void* iv);
void bf_DecryptCbc(const BlowfishContext* ctx, void* blocks, uint32_t n, const void* iv);

// CBC carrying the context's chaining value from call to call; iv (if given) replaces it first.
void bf_EncryptChain(BlowfishContext* ctx, void* blocks, uint32_t n, const void* iv);
void bf_DecryptChain(BlowfishContext* ctx, void* blocks, uint32_t n, const void* iv);
