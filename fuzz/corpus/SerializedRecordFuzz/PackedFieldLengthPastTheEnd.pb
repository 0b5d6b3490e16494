
http3https://n1.exto {1êÎþþŠ»±ªm