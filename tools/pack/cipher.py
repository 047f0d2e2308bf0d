"""Blowfish-CBC in the installer's word order, and MD5.

The installer reads each 8-byte block as two little-endian 32-bit halves,
whereas standard Blowfish reads them big-endian; every 4-byte group is
byte-swapped before and after a standard CBC pass (XOR commutes with the swap).
"""
import hashlib
import warnings

with warnings.catch_warnings():
    warnings.simplefilter("ignore")
    try:
        from cryptography.hazmat.decrepit.ciphers.algorithms import Blowfish
    except ImportError:
        from cryptography.hazmat.primitives.ciphers.algorithms import Blowfish
from cryptography.hazmat.primitives.ciphers import Cipher, modes


def swap32(data):
    """Reverses the bytes of every 4-byte group (length must be a multiple of 4)."""
    if len(data) % 4:
        raise ValueError("length not a multiple of 4")
    b = bytearray(data)
    b[0::4], b[1::4], b[2::4], b[3::4] = b[3::4], b[2::4], b[1::4], b[0::4]
    return bytes(b)


def _cipher(key, iv):
    # The key schedule uses all of key's bytes (never a string length).
    return Cipher(Blowfish(bytes(key)), modes.CBC(swap32(iv)))


def encrypt_cbc(key, iv, data):
    if len(data) % 8:
        raise ValueError("CBC data must be a multiple of 8 bytes")
    if not data:
        return b""
    enc = _cipher(key, iv).encryptor()
    return swap32(enc.update(swap32(data)) + enc.finalize())


def decrypt_cbc(key, iv, data):
    if len(data) % 8:
        raise ValueError("CBC data must be a multiple of 8 bytes")
    if not data:
        return b""
    dec = _cipher(key, iv).decryptor()
    return swap32(dec.update(swap32(data)) + dec.finalize())


def encrypt_ecb(key, data):
    """ECB over whole blocks, same word order (used by tests for the published vectors)."""
    enc = Cipher(Blowfish(bytes(key)), modes.ECB()).encryptor()
    return swap32(enc.update(swap32(data)) + enc.finalize())


def md5(data):
    return hashlib.md5(data).digest()


def pad8(n):
    return (n + 7) & ~7
