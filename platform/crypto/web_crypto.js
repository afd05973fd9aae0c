// The browser's side of platform/crypto/web_crypto.cpp. AES-256-CBC with PKCS#7 padding and MD5
// come from the audited @noble/ciphers and @noble/hashes packages, which the page imports and
// hands over as globalThis.BroadsideCrypto before the game starts; Base64 is the browser's own.
mergeInto(LibraryManager.library, {
  bs_crypto_md5: function (data, length, digest) {
    const md5 = globalThis.BroadsideCrypto.md5;
    HEAPU8.set(md5(HEAPU8.slice(data, data + length)), digest);
  },

  // Writes the result to output (room for length + 16 bytes); its length, or -1 when the input
  // does not decrypt.
  bs_crypto_aes_cbc: function (encrypt, key, iv, data, length, output) {
    const cbc = globalThis.BroadsideCrypto.cbc;
    const cipher = cbc(HEAPU8.slice(key, key + 32), HEAPU8.slice(iv, iv + 16));
    const input = HEAPU8.slice(data, data + length);
    let result;
    try {
      result = encrypt ? cipher.encrypt(input) : cipher.decrypt(input);
    } catch (error) {
      return -1;
    }
    HEAPU8.set(result, output);
    return result.length;
  },

  // Base64 of the bytes, written with its closing NUL to output (room for 4 * ceil(n / 3) + 1).
  bs_crypto_base64_encode: function (data, length, output) {
    let binary = '';
    const chunk = 0x8000;
    for (let i = 0; i < length; i += chunk) {
      const end = Math.min(length, i + chunk);
      binary += String.fromCharCode.apply(null, HEAPU8.subarray(data + i, data + end));
    }
    stringToAscii(btoa(binary), output);
  },

  // The bytes of Base64 text already checked by the caller; their count, or -1.
  bs_crypto_base64_decode: function (text, length, output) {
    let binary;
    try {
      binary = atob(AsciiToString(text).slice(0, length));
    } catch (error) {
      return -1;
    }
    for (let i = 0; i < binary.length; ++i) HEAPU8[output + i] = binary.charCodeAt(i);
    return binary.length;
  },
});
