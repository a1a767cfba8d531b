// Sends the same small mails as postello-send's relay mode with nodemailer's pool, to compare
// with it (see bench/compare-relay-rtt.sh, which sets the server up):
//   SMTP_PORT        port of a plain SMTP server on 127.0.0.1 (required)
//   MESSAGES         number of mails (default 300)
//   CONNECTIONS      the pool's maxConnections (default 1)
//   PER_CONNECTION   the pool's maxMessages, the mails one connection carries (default 100)
'use strict';

const nodemailer = require('nodemailer');

function required(name) {
    const value = process.env[name];
    if (!value) {
        console.error(`pool-bench.js: ${name} is not set`);
        process.exit(2);
    }
    return value;
}

async function main() {
    const port = Number(required('SMTP_PORT'));
    const count = Number(process.env.MESSAGES || 300);
    const transport = nodemailer.createTransport({
        host: '127.0.0.1',
        port,
        secure: false,
        ignoreTLS: true,
        pool: true,
        maxConnections: Number(process.env.CONNECTIONS || 1),
        maxMessages: Number(process.env.PER_CONNECTION || 100),
    });

    const start = process.hrtime.bigint();
    // Every mail handed over at once: the pool queues them for its connections.
    const sends = [];
    for (let i = 1; i <= count; ++i) {
        sends.push(transport.sendMail({
            from: '"Bench" <absender@example.org>',
            to: `"Hans Meier" <empfaenger${i}@example.org>`,
            subject: 'Sommerfest',
            text: 'Sehr geehrter Herr Meier,\r\n\r\nwir laden Sie herzlich zu unserem Sommerfest ein.\r\n\r\nViele Grüße\r\n',
        }));
    }
    await Promise.all(sends);
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    transport.close();
    console.log(`nodemailer pool: ${count} mails in ${ms.toFixed(0)} ms`);
}

main().catch((error) => {
    console.error(`pool-bench.js: ${error.message}`);
    process.exit(1);
});
