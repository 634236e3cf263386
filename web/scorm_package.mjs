// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a SCORM 1.2 package for a school's learning platform (Canvas,
// Moodle): a zip with the manifest, imsmanifest.xml, and the page itself,
// nothing else. The same bytes on every build: fixed dates, a fixed order,
// and the manifest written the same way each time. The lesson's title comes
// from the program's own words, the mastery score from the page's report.
//   node scorm_package.mjs PAGE WORDS_PROGRAM SCORM_SCRIPT OUTPUT
import {execFileSync} from 'node:child_process';
import {readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import {crc32, deflateRawSync} from 'node:zlib';

const [pagePath, wordsPath, scormPath, outputPath] = process.argv.slice(2);
if (!outputPath) {
    console.error('usage: node scorm_package.mjs PAGE WORDS_PROGRAM SCORM_SCRIPT OUTPUT');
    process.exit(2);
}

const launch = path.basename(pagePath);
const words = JSON.parse(execFileSync(process.execPath, [wordsPath], {encoding: 'utf8'}));
// The report runs nothing without a browser's window: here it only gives its figures.
const {masteryScore} = vm.runInNewContext(`${readFileSync(scormPath, 'utf8')}\nscorm`, {});

// What the platform shows a teacher beside the title.
const description = 'En sommerfugl flyr gjennom et rom, og setningene viser når en vekselspreposisjon tar dativ og '
    + 'når den tar akkusativ. Plattformen får vite når eleven har sett flyturen til avskjeden, og hvor '
    + 'mange setninger eleven fikk riktig i en øverunde.';

const escapeXml = (text) => text.replace(/[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
const title = escapeXml(words.caption);
const manifest = `<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="no.sommerfugl.Sommerfugl" version="1.0"
          xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
          xmlns:imsmd="http://www.imsglobal.org/xsd/imsmd_rootv1p2p1">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
    <imsmd:lom>
      <imsmd:general>
        <imsmd:title><imsmd:langstring xml:lang="nb">${title}</imsmd:langstring></imsmd:title>
        <imsmd:language>nb</imsmd:language>
        <imsmd:description><imsmd:langstring xml:lang="nb">${escapeXml(description)}</imsmd:langstring></imsmd:description>
      </imsmd:general>
    </imsmd:lom>
  </metadata>
  <organizations default="vekselspreposisjonene">
    <organization identifier="vekselspreposisjonene">
      <title>${title}</title>
      <item identifier="flyturen" identifierref="siden" isvisible="true">
        <title>${title}</title>
        <adlcp:masteryscore>${masteryScore}</adlcp:masteryscore>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="siden" type="webcontent" adlcp:scormtype="sco" href="${escapeXml(launch)}">
      <file href="${escapeXml(launch)}"/>
    </resource>
  </resources>
</manifest>
`;

// ---- A zip, written here so that every byte is chosen: each file deflated,
// dated 1 January 2026 at midnight, in the order given.
const dosTime = 0;
const dosDate = ((2026 - 1980) << 9) | (1 << 5) | 1;

function zip(files) {
    const locals = [];
    const central = [];
    let offset = 0;
    for (const {name, data} of files) {
        const nameBytes = Buffer.from(name, 'utf8');
        const packed = deflateRawSync(data, {level: 9});
        const crc = crc32(data);
        const fields = (header) => {
            header.writeUInt16LE(20, 0); // the version needed to extract: deflate
            header.writeUInt16LE(0x0800, 2); // names in UTF-8
            header.writeUInt16LE(8, 4); // deflated
            header.writeUInt16LE(dosTime, 6);
            header.writeUInt16LE(dosDate, 8);
            header.writeUInt32LE(crc, 10);
            header.writeUInt32LE(packed.length, 14);
            header.writeUInt32LE(data.length, 18);
            header.writeUInt16LE(nameBytes.length, 22);
            header.writeUInt16LE(0, 24); // no extra field
        };
        const local = Buffer.alloc(30);
        local.writeUInt32LE(0x04034b50, 0);
        fields(local.subarray(4));
        locals.push(local, nameBytes, packed);
        const entry = Buffer.alloc(46);
        entry.writeUInt32LE(0x02014b50, 0);
        entry.writeUInt16LE((3 << 8) | 20, 4); // made on Unix, so that the mode below is read
        fields(entry.subarray(6));
        entry.writeUInt16LE(0, 32); // no comment
        entry.writeUInt16LE(0, 34); // disk 0
        entry.writeUInt16LE(0, 36); // internal attributes
        entry.writeUInt32LE((0o100644 << 16) >>> 0, 38); // a plain file, rw-r--r--
        entry.writeUInt32LE(offset, 42);
        central.push(entry, nameBytes);
        offset += local.length + nameBytes.length + packed.length;
    }
    const directory = Buffer.concat(central);
    const end = Buffer.alloc(22);
    end.writeUInt32LE(0x06054b50, 0);
    end.writeUInt16LE(files.length, 8);
    end.writeUInt16LE(files.length, 10);
    end.writeUInt32LE(directory.length, 12);
    end.writeUInt32LE(offset, 16);
    return Buffer.concat([...locals, directory, end]);
}

writeFileSync(outputPath, zip([
    {name: 'imsmanifest.xml', data: Buffer.from(manifest, 'utf8')},
    {name: launch, data: readFileSync(pagePath)},
]));
