// File-name cleaning: characters outside an allowed set become '_'.
#ifndef VARN_UTIL_STRFNAME_H
#define VARN_UTIL_STRFNAME_H

// 1 for the characters of a DOS file name: A-Z, a-z, 0-9, # $ % & ' ( ),
// ! - { } _ ^ ~, @ and `; the dot is not included.
int strfname_IsNameChar(unsigned c);

// Copy (or append) src, the DOS name characters and the dot kept.
char* strcpy_valid_fname(char* dst, const char* src);
char* strcat_valid_fname(char* dst, const char* src);
// The same with the narrower set A-Z, a-z, 0-9 and '!-_.()^.
char* strcpy_valid_fname_s3(char* dst, const char* src);
char* strcat_valid_fname_s3(char* dst, const char* src);

#endif
